// Data generator: writes the game's generated data into <build>/data.
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <build-dir>\n", argv[0]);
        return 2;
    }
    return 0;
}
