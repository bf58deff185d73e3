#include <iostream>
#include <vector>

#include "proxy/LossyProxy.h"

/// Prints its port, then obeys the lines "cut" and "mend" until its input ends. scenarios/lossy.py drives it.
int main(int count, char** arguments) {
    const std::vector<std::string> words(arguments + 1, arguments + count);
    if (words.size() != 6) {
        std::cerr << "usage: tarnwick-proxy TARGET_PORT LOSS DUPLICATES DELAY_MS JITTER_MS SEED\n";
        return 2;
    }
    tarnwick::LossyProxy proxy(std::stoi(words[0]), {std::stod(words[1]), std::stod(words[2]), std::stoi(words[3]),
                                                     std::stoi(words[4]), static_cast<unsigned>(std::stoul(words[5]))});
    std::cout << proxy.Port() << '\n' << std::flush;
    for (std::string line; std::getline(std::cin, line);) proxy.SetCut(line == "cut");
}
