/*
 * Reads the init file line by line and loads the object that each line names, skipping empty lines
 * and those that begin with #. A missing file ends the preload quietly.
 */
#include "compat/init_file.h"

#include "host/alarm.h"
#include "interpreter/master.h"
#include "interpreter/world_services.h"
#include "values/scoped_value.h"
#include "world/start_up.h"

#include <cstdio>
#include <cstring>

namespace corvane {
namespace {

constexpr const char* init_file_name = "room/init_file";

void preload_file(const char* name)
{
    std::uint32_t stamp = 0;
    elapsed_milliseconds(stamp);
    std::printf("Preloading: %s", name);
    // Without a line feed the name could stay in the buffer until the load is over.
    std::fflush(stdout);
    // Set anew for each file, so that every load starts in the master's name.
    this_job.current_object = the_master.ob;
    find_or_load_object(name);
    std::printf(" %.2f\n", elapsed_milliseconds(stamp) / 1000.0);
}

} // namespace

void preload_from_init_file()
{
    if (options.epilog_count != 0)
        return;
    std::printf("Loading init file %s\n", init_file_name);
    std::FILE* file = std::fopen(init_file_name, "re");
    if (!file)
        return;
    const scope_exit close_file{[file] { std::fclose(file); }};
    char line[1000];
    while (std::fgets(line, sizeof line, file)) {
        // fgets keeps the line end, which is no part of the name.
        line[std::strcspn(line, "\r\n")] = '\0';
        if (line[0] != '#' && line[0] != '\0')
            run_start_up_load([&] { preload_file(line); });
    }
}

} // namespace corvane
