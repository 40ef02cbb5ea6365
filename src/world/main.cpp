/*
 * Hands the arguments to start-up, then enters the endless main loop.
 */
#include "world/main_loop.h"
#include "world/start_up.h"

int main(int argc, char* argv[])
{
    corvane::start_game({argv + (argc > 0 ? 1 : 0), argv + argc});
    corvane::run_main_loop();
}
