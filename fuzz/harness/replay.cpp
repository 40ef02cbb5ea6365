// In place of libFuzzer: gives a target each of the files that the command line names,
// each in a game of its own, so that what an input does shows without the ones before.

#include "harness/sandbox.h"
#include "harness/target.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    // All are read first, because the game changes the current directory.
    std::vector<std::string> inputs;
    for (int index = 1; index < argc; ++index) {
        std::ifstream file{argv[index], std::ios::binary};
        if (!file) {
            std::perror(argv[index]);
            return EXIT_FAILURE;
        }
        inputs.emplace_back(std::istreambuf_iterator<char>{file}, std::istreambuf_iterator<char>{});
    }
    for (const std::string& input : inputs) {
        corvane::try_input(input);
        corvane::leave_sandbox();
    }
    return inputs.empty() ? EXIT_FAILURE : EXIT_SUCCESS;
}
