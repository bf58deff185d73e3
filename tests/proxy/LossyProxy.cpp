#include "proxy/LossyProxy.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>

#include "engine/base/Error.h"

using namespace std::chrono;

namespace tarnwick {

namespace {

sockaddr_in Loopback(std::uint16_t port) {
    return {.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
}

/// Hands each waiting datagram and its sender's port to `take`.
void Drain(int file, auto take) {
    std::array<char, 4096> buffer;
    sockaddr_in sender{};
    socklen_t size = sizeof sender;
    for (ssize_t count; (count = recvfrom(file, buffer.data(), buffer.size(), MSG_DONTWAIT,
                                          reinterpret_cast<sockaddr*>(&sender), &size)) >= 0;)
        take(ntohs(sender.sin_port), std::string(buffer.data(), count));
}

}  // namespace

LossyProxy::Endpoint::Endpoint() : File(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
    const sockaddr_in address = Loopback(0);
    if (File < 0 || bind(File, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        throw Error("No UDP port is free");
}

LossyProxy::Endpoint::~Endpoint() {
    close(File);
}

LossyProxy::LossyProxy(std::uint16_t targetPort, const Conditions& conditions)
    : _targetPort(targetPort),
      _conditions(conditions),
      _random(conditions.Seed),
      _thread([this](const std::stop_token& stop) { Run(stop); }) {}

std::uint16_t LossyProxy::Port() const {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    getsockname(_front.File, reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
}

void LossyProxy::Run(const std::stop_token& stop) {
    for (; !stop.stop_requested(); std::this_thread::sleep_for(1ms)) {
        Drain(_front.File, [this](std::uint16_t client, std::string bytes) {
            Hold({_standIns[client].File, _targetPort, std::move(bytes)});
        });
        for (const auto& [client, standIn] : _standIns)
            Drain(standIn.File,
                  [this, to = client](std::uint16_t, std::string bytes) { Hold({_front.File, to, std::move(bytes)}); });

        for (; !_held.empty() && _held.begin()->first <= steady_clock::now(); _held.erase(_held.begin())) {
            const auto& [from, to, bytes] = _held.begin()->second;
            const sockaddr_in address = Loopback(to);
            sendto(from, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        }
    }
}

void LossyProxy::Hold(const Datagram& datagram) {
    const auto happens = [this](double chance) { return std::bernoulli_distribution(chance)(_random); };
    if (happens(_conditions.Loss) || _isCut) return;
    std::uniform_int_distribution jitter(-_conditions.JitterMs, _conditions.JitterMs);
    for (int copies = happens(_conditions.Duplicates) ? 2 : 1; copies > 0; --copies)
        _held.emplace(steady_clock::now() + milliseconds(_conditions.DelayMs + jitter(_random)), datagram);
}

}  // namespace tarnwick
