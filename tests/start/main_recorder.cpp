// Stands in for the main program in the start program's tests: appends one
// line with its arguments, separated by tabs, to the file named by
// ZUL_RECORDER_OUTPUT, and ends.
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char **argv)
{
    const char *output = std::getenv("ZUL_RECORDER_OUTPUT");
    if (!output)
        return 2;
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            line += '\t';
        line += argv[i];
    }
    std::ofstream file(output, std::ios::app);
    file << line << '\n';
    return file ? 0 : 1;
}
