#include "engine/net/RoomProtocol.h"

#include <algorithm>
#include <ranges>

namespace tarnwick::net {

namespace {

using enum Delivery;
using enum Phase;

// In the order of the alternatives of Message; a message's place is its number on the wire.
// clang-format off
constexpr MessageRule kRules[] = {
    // name                 travels     the service takes it    a client takes it
    {"Hello",               Reliable,   {Connecting},           {}},
    {"Welcome",             Reliable,   {},                     {Connecting}},
    {"Ping",                Unreliable, {Connected, InRoom},    {Connected, Joining, InRoom, Leaving}},
    {"Join",                Reliable,   {Connected},            {}},
    {"Joined",              Reliable,   {},                     {Joining}},
    {"JoinRefused",         Reliable,   {},                     {Joining}},
    {"Leave",               Reliable,   {Connected, InRoom},    {Leaving}},
    {"MemberJoined",        Reliable,   {},                     {InRoom}},
    {"MemberLeft",          Reliable,   {},                     {InRoom}},
    {"SetRoomProperties",   Reliable,   {InRoom},               {InRoom}},
    {"SetMemberProperties", Reliable,   {InRoom},               {InRoom}},
    {"TakeView",            Reliable,   {InRoom},               {InRoom}},
    {"Call",                Reliable,   {InRoom},               {InRoom}},
    {"State",               Unreliable, {InRoom},               {InRoom}},
};
// clang-format on
static_assert(std::size(kRules) == std::variant_size_v<Message>);

std::size_t SizeOf(const std::string& key, const Value& value) {
    constexpr std::size_t kOverhead = 20;  // At least what lengths, kind and a number take on the wire.
    const auto* text = std::get_if<std::string>(&value);
    return kOverhead + key.size() + (text ? text->size() : 0);
}

}  // namespace

const MessageRule& RuleOf(const Message& message) {
    return kRules[message.index()];
}

bool MergeProperties(Properties& table, const Properties& changes) {
    std::size_t size = 0;
    for (const auto& [key, value] : table) size += changes.contains(key) ? 0 : SizeOf(key, value);
    for (const auto& [key, value] : changes) size += SizeOf(key, value);
    if (size > kMaxPropertyBytes) return false;
    for (const auto& [key, value] : changes) table[key] = value;
    return true;
}

void Outbox::Add(Delivery delivery, std::string_view message) {
    // A packet that fits one datagram is never fragmented, so a loss costs no more than that datagram.
    constexpr std::size_t kDatagramBytes = 1200;
    const auto used = std::span(_packets).first(_count);
    const auto last = std::ranges::find(used | std::views::reverse, delivery, &Packet::Travels);
    if (last != used.rend() && last->Bytes.size() + message.size() <= kDatagramBytes) {
        last->Bytes += message;
        return;
    }
    if (_count == _packets.size()) _packets.emplace_back().Bytes.reserve(kDatagramBytes);
    Packet& packet = _packets[_count++];
    packet.Travels = delivery;
    packet.Bytes.assign(message);
}

void Outbox::Clear() {
    for (Packet& packet : std::span(_packets).first(_count)) packet.Bytes.clear();
    _count = 0;
}

}  // namespace tarnwick::net
