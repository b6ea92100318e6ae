// PM Zelk!, N Body problem for PM.
#include "shell/startup.h"

int main(int argc, char* argv[]) {
    return RunZelk(argc, argv);
}
