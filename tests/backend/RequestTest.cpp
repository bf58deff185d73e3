/*
 * Runs the backend client against a small HTTP server on the loopback address and checks the bytes
 * it sends, its resends, its failure reports and its log. A test queues replies with Prepare,
 * makes the call, then inspects what TakeRequests recorded. Replies are used up in the order
 * queued, one for each connection, so they must be queued before the call that needs them. A call
 * with nothing queued meets a closed connection, which is how the tests play a lost reply. The
 * server runs on its own thread and shares the two queues with the test under one mutex.
 */
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>

#include "backend/ClientTest.h"
#include "engine/base/Paths.h"
#include "engine/net/WebRequest.h"
#include "game/backend/StringCipher.h"

namespace tarnwick {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

/// Answers each connection with the next prepared text, byte for byte, and hangs up. With none left it only hangs up.
class ScriptedServer {
public:
    ScriptedServer() {
        socklen_t size = sizeof _address;
        auto* address = reinterpret_cast<sockaddr*>(&_address);
        // The port in _address starts at zero, so bind takes a free one and getsockname writes its
        // number back, where Url finds it.
        if (bind(_listener, address, size) || listen(_listener, 1) || getsockname(_listener, address, &size))
            throw Error("No TCP port is free");
        // Started last, when the socket listens and every member that Serve touches exists.
        _thread = std::thread([this] {
            for (int connection; (connection = accept(_listener, nullptr, nullptr)) >= 0; close(connection))
                Serve(connection);
        });
    }
    ~ScriptedServer() {
        // The shutdown wakes the thread from accept, which then fails and ends the loop. Closing
        // comes after the join, so that the thread never accepts on a descriptor number that has
        // been given away again.
        shutdown(_listener, SHUT_RDWR);
        _thread.join();
        close(_listener);
    }

    std::string Url() const { return fmt::format("http://127.0.0.1:{}/api/", ntohs(_address.sin_port)); }
    // The missing bytes are announced in Content-Length but not sent: a body of 4 bytes with 5
    // missing claims 9, so the client sees the transfer break off.
    void Prepare(const std::string& body, int status = 200, size_t missingBytes = 0) {
        const std::lock_guard lock(_mutex);
        _replies.push_back(fmt::format("HTTP/1.1 {} X\r\nConnection: close\r\nContent-Length: {}\r\n\r\n{}", status,
                                       body.size() + missingBytes, body));
    }
    std::vector<std::string> TakeRequests() {
        const std::lock_guard lock(_mutex);
        // Leaves the record empty, so each call returns just the requests since the one before.
        return std::exchange(_requests, {});
    }

private:
    void Serve(int connection) {
        // Every body that is posted here is one flat JSON object.
        std::string request;
        // Content-Length is not read. A GET ends at its blank line and a POST at the quote and
        // brace that close its body, so a posted object must end in a string value and hold that
        // pair nowhere earlier.
        for (char byte;
             !request.ends_with(request.starts_with("GET") ? "\r\n\r\n" : "\"}") && read(connection, &byte, 1) == 1;)
            request += byte;
        const std::lock_guard lock(_mutex);
        // Recorded before the reply goes out or the connection closes, so a client that has its
        // outcome can count on finding its request in the record.
        _requests.push_back(request);
        if (_replies.empty()) return;
        // Without MSG_NOSIGNAL a client that has already hung up would end the whole test process
        // with SIGPIPE.
        send(connection, _replies.front().data(), _replies.front().size(), MSG_NOSIGNAL);
        _replies.pop_front();
    }

    int _listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in _address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    std::mutex _mutex;
    std::deque<std::string> _replies;
    std::vector<std::string> _requests;
    std::thread _thread;
};

class RequestTest : public ClientTest {
protected:
    RequestTest() { Api.Token = "SESSION"; }

    const std::string Ok = ToJson(ServerResponse::Result("true"));
    const std::string Refused = R"({"code":"ok","ERROR":"Not enough coins"})";
    // Declared before Api, whose initializer asks it for the URL; the client is also destroyed
    // first, while the server still runs.
    ScriptedServer Server;
    Client Api{Server.Url(), Hooks()};
};

TEST_F(RequestTest, AGetIsSentAgainUntilItSucceeds) {
    Server.Prepare("busy", 503);
    // The status is 200, but the body stops five bytes short, which must count as a failed try
    // like the 503 before it.
    Server.Prepare(Ok, 200, /*missingBytes=*/5);
    Server.Prepare(Ok);
    EXPECT_TRUE(Ask(Api, &Client::SetName, "a&b é~"));
    // In the query & becomes %26, the space %20 and é its two UTF-8 bytes, %C3%A9, while ~ stays
    // as it is. All three tries must be alike.
    EXPECT_THAT(Server.TakeRequests(),
                AllOf(testing::SizeIs(3),
                      testing::Each(AllOf(StartsWith("GET /api/player/name?name=a%26b%20%C3%A9~&token=SESSION "),
                                          HasSubstr("Content-Type: application/json"),
                                          HasSubstr("Accept: application/json")))));
    EXPECT_GE(GameClock.Time(), 1);
    EXPECT_EQ(Reactions, "");
}

/// The id that a request carries for its copies, or "" for none.
std::string RequestIdOf(const std::string& request) {
    // The leading line break makes the name match only at the start of a header line, not inside
    // the URL or another value.
    const std::string header = fmt::format("\r\n{}: ", RequestIds::Header);
    const std::size_t start = request.find(header);
    if (start == std::string::npos) return "";
    const std::size_t value = start + header.size();
    return request.substr(value, request.find("\r\n", value) - value);
}

TEST_F(RequestTest, EachAttemptAtAChangeCarriesOneIdThroughItsResends) {
    Server.Prepare("busy", 503);
    Server.Prepare(Ok);
    EXPECT_TRUE(Ask(Api, &Client::DailyChange, 2));
    Server.Prepare(Ok);
    EXPECT_TRUE(Ask(Api, &Client::DailyChange, 2));
    Server.Prepare(Ok);
    Do(Api.ClanCreate({}));
    Server.Prepare(ToJson(ServerResponse::Result("{}")));
    Do(Api.UserGet([](const User&) {}));
    Server.Prepare(Ok);
    Do(Api.DoGet("player/name", "name=x"));

    std::vector<std::string> ids;
    for (const std::string& request : Server.TakeRequests()) ids.push_back(RequestIdOf(request));
    // In order: the first DailyChange and its resend, the second DailyChange, ClanCreate, UserGet,
    // and the bare DoGet.
    ASSERT_THAT(ids, testing::SizeIs(6));
    EXPECT_THAT(ids[0], testing::MatchesRegex("[0-9a-f]{32}"));
    EXPECT_EQ(ids[1], ids[0]) << "a re-send is the same request";
    EXPECT_THAT((std::set{ids[0], ids[2], ids[3], ids[5]}), testing::SizeIs(4)) << "each attempt is a new request";
    EXPECT_EQ(ids[4], "") << "a read is safe to send twice as it is";
    EXPECT_EQ(FailedChanges, 0);
}

TEST_F(RequestTest, AChangeThatFailsLeavesTheAccountToBeReadAgain) {
    Server.Prepare(Refused);
    EXPECT_THAT(Attempt(Api.DailyChange(2, [](bool) { FAIL(); })), HasSubstr("Not enough coins"));
    EXPECT_EQ(FailedChanges, 1);
    // Nothing is queued here, so every try is hung up on; a change with an unknown outcome counts
    // as failed just like a refused one.
    EXPECT_FALSE(Ask(Api, &Client::ClanLeave));
    EXPECT_EQ(FailedChanges, 2) << "no reply";
    Server.Prepare(Refused);
    Attempt(Api.UserGet([](const User&) { FAIL(); }));
    Server.Prepare(Refused);
    Attempt(Api.ClanGetDetail("1", [](const nlohmann::json&) { FAIL(); }));
    EXPECT_EQ(FailedChanges, 2) << "a read changed nothing";
}

TEST_F(RequestTest, WithoutAReplyEachKindOfEndpointEndsInItsOwnWay) {
    // Checks and clears both the requests and the reactions, so each call below is judged by
    // itself. Six requests are a first try and five resends; one means that the call is not
    // repeated.
    const auto expectSent = [this](size_t count, const char* reaction) {
        EXPECT_EQ(Server.TakeRequests().size(), count);
        EXPECT_EQ(std::exchange(Reactions, {}), reaction);
    };
    EXPECT_FALSE(Ask(Api, &Client::ClanLeave));
    expectSent(6, "lost ");
    EXPECT_FALSE(Ask(Api, &Client::RouletteSpin).has_value());
    expectSent(6, "lost ");
    Do(Api.UserGet([](const User&) { FAIL(); }));
    expectSent(6, "lost ");
    EXPECT_NE(Attempt(Api.BuyItem("pi_5", 1, [](const std::vector<int>&) { FAIL(); })), "");
    expectSent(6, "lost ");
    EXPECT_NE(Attempt(Api.Auth(Platform::DroidAnonym, "", "", "")), "");
    expectSent(6, "none ");
    EXPECT_EQ(Api.Token, "SESSION");
    Do(Api.Online());
    expectSent(1, "lost ");
    Do(Api.ClanCreate({}));
    expectSent(1, "lost ");
    EXPECT_EQ(Ask(Api, &Client::MobileVersionGet), 0);
    expectSent(1, "");

    // Without a token the call ends before anything is sent, and neither its callback nor a
    // reaction runs.
    Api.Token.reset();
    Do(Api.NotificationsClear([](bool) { FAIL(); }));
    expectSent(0, "");
}

Routine BuyThenApply(Client* api, bool* isApplied) {
    // A refusal is thrown out of this co_await, so the line after it is reached only when the
    // purchase went through.
    co_await api->BuyItem("pi_5", 1, {});
    *isApplied = true;
}

TEST_F(RequestTest, ARefusalEndsTheRoutineThatWaitsUnlessNobodyReadsTheReply) {
    bool isApplied = false;
    Server.Prepare(Refused);
    EXPECT_THAT(Attempt(BuyThenApply(&Api, &isApplied)), HasSubstr("Not enough coins"));
    // The first is valid JSON but no object, the second is no JSON at all; neither may pass for a
    // success.
    for (const char* text : {"null", "<html>"}) {
        Server.Prepare(text);
        EXPECT_NE(Attempt(BuyThenApply(&Api, &isApplied)), "");
    }
    EXPECT_FALSE(isApplied);

    // Even with status 500 the error text comes from the body.
    Server.Prepare(Refused, 500);
    EXPECT_THAT(Attempt(Api.DoGet("x", "", [](auto&) { FAIL(); }, {.Attempts = 0})), HasSubstr("Not enough coins"));
    // With ThrowException off the refusal ends the call quietly, but the callback still must not
    // run.
    Server.Prepare(Refused);
    Do(Api.DoGet("x", "", [](auto&) { FAIL(); }, {.ThrowException = false}));
    Server.Prepare(Refused);
    Do(Api.ItemSetSlot("gr_1_1", ItemSlot::Grenade));
    EXPECT_THAT(Server.TakeRequests().back(), HasSubstr("slot=9&"));
    EXPECT_EQ(Reactions, "");
}

TEST_F(RequestTest, APostGoesOutWholeAndMayBeEncipheredBothWays) {
    const std::string plain(5000, 'x');
    // DoPost enciphers Data in place, so after the call this shared object holds the very text
    // that was sent, ready to be deciphered and compared.
    const auto envelope = std::make_shared<ServerRequest>(ServerRequest{.Data = plain});
    Received<ServerResponse> response;
    Server.Prepare(ToJson(ServerResponse::ResultData(std::vector{1, 2}, true)));
    Do(Api.DoPost("x", envelope, true, response, {.DecryptReponse = true}));
    EXPECT_EQ(response->Data, "[1,2]");
    EXPECT_EQ(StringCipher::Decrypt(envelope->Data, ServerResponse::Phrase), plain);
    // The server never sends an interim "100 Continue", so a client that put an Expect header on
    // this long body would wait for one before sending it.
    EXPECT_THAT(
        Server.TakeRequests().at(0),
        AllOf(StartsWith("POST /api/x "), HasSubstr("Content-Type: application/json"), Not(HasSubstr("Accept:")),
              Not(HasSubstr("Expect:")), testing::EndsWith(R"({"Id":null,"Data":")" + envelope->Data + "\"}")));
}

TEST_F(RequestTest, TheNetworkLogHidesSecretsAndTheKeepAlive) {
    IsLogging = true;
    // A player may be called Token.
    Server.Prepare(ToJson(ServerResponse::Result(R"({"User": {"Name": "Token"}, "Token": "FRESH"})")));
    Do(Api.Auth(Platform::DroidAnonym, "7", "", "", {}, "DEVICE"));
    Server.Prepare(Ok);
    Do(Api.Online());
    Server.Prepare(Refused);
    Attempt(Api.ClanLeave({}));
    // This token stands in plain JSON with a space before the colon, whereas the one above sits in
    // a string inside JSON, with its quotes escaped. The log must mask both forms.
    Server.Prepare(R"({"Token" : "BARE"})");
    Attempt(Api.ClanLeave({}));

    EXPECT_EQ(Api.Token, "FRESH");
    EXPECT_THAT(Logged, AllOf(HasSubstr("GET Url: " + Server.Url() +
                                        "player/auth?platform=3&userId=7&secret=&userName=&payload=*"),
                              HasSubstr("GET Response:  {"), HasSubstr(R"(\"Name\": \"Token\")"),
                              HasSubstr("DoGet: Not enough coins" + Refused), HasSubstr(R"({"Token" : "********"})")));
    // "online" stands for the keep-alive call, which may leave no trace in the log at all.
    for (const char* hidden : {"FRESH", "BARE", "DEVICE", "online"}) EXPECT_THAT(Logged, Not(HasSubstr(hidden)));
}

TEST_F(RequestTest, PlainRequestsHandOverWhateverCame) {
    Received<Reply> reply;
    // The status is 404, yet the body is still parsed and handed over.
    Server.Prepare(R"({"Success":true,"Data":"d"})", 404);
    Do(Api.GETWithReply("x", "", reply));
    EXPECT_TRUE(reply->Success);
    EXPECT_THAT(Server.TakeRequests().at(0), StartsWith("GET /api/x? "));
    // No reply is queued, so the text that the reply carries is made by the client itself.
    Do(Api.POSTWithReply("x", R"({"a":"b"})", reply));
    EXPECT_EQ(reply->Data, "no connection");

    Received<Bytes> bytes;
    // The braces build the string from two characters, so the zero is a byte of the body and not
    // its end.
    Server.Prepare({'\0', '\xFF'});
    Do(Api.GETBinary("x", "", bytes));
    EXPECT_EQ(*bytes, (Bytes{0, 255}));

    // White space around the number is accepted; a text that is no number gives 0, the same as a
    // lost reply does.
    Server.Prepare(" 42\n");
    EXPECT_EQ(Ask(Api, &Client::MobileVersionGet), 42);
    Server.Prepare("v42");
    EXPECT_EQ(Ask(Api, &Client::MobileVersionGet), 0);
}

TEST(WebRequestTest, ReadsNoLocalFile) {
    // The path leads to a file in the repository, so the request has to fail because of its scheme
    // and not for want of a file.
    net::WebRequest request("file://" + (Paths::Repository() / "CMakeLists.txt").string());
    while (!request.IsDone()) std::this_thread::yield();
    EXPECT_TRUE(request.HasFailed());
    EXPECT_EQ(request.Text(), "");
}

}  // namespace
}  // namespace tarnwick
