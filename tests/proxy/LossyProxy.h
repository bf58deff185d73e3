#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <random>
#include <string>
#include <thread>

namespace tarnwick {

/// A bad line on loopback: relays UDP between any number of clients and one port, on a thread of its own.
/// The seed fixes the fate of the n-th datagram.
class LossyProxy {
public:
    /// Each applies to each direction. Jitter also reorders.
    struct Conditions {
        double Loss = 0;
        double Duplicates = 0;
        int DelayMs = 0;
        int JitterMs = 0;
        unsigned Seed = 1;
    };

    LossyProxy(std::uint16_t targetPort, const Conditions& conditions);

    std::uint16_t Port() const;
    /// While the line is cut, everything is lost.
    void SetCut(bool isCut) { _isCut = isCut; }

private:
    using Time = std::chrono::steady_clock::time_point;

    /// A socket on a free port.
    struct Endpoint {
        Endpoint();
        Endpoint(const Endpoint&) = delete;
        ~Endpoint();
        int File;
    };

    struct Datagram {
        int From;
        std::uint16_t To;
        std::string Bytes;
    };

    void Run(const std::stop_token& stop);
    void Hold(const Datagram& datagram);

    std::uint16_t _targetPort;
    Conditions _conditions;
    std::mt19937 _random;
    std::atomic<bool> _isCut = false;
    Endpoint _front;
    /// By the client's port: the socket that stands for it before the target.
    std::map<std::uint16_t, Endpoint> _standIns;
    std::multimap<Time, Datagram> _held;
    std::jthread _thread;
};

}  // namespace tarnwick
