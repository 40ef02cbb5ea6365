// The least that a server can do: sends back whatever arrives on the devices that are named as its arguments.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <vector>

int main(int count, char** arguments)
{
    std::vector<pollfd> lines;
    for (int index = 1; index < count; ++index)
        lines.push_back({open(arguments[index], O_RDWR | O_NOCTTY), POLLIN, 0});

    while (poll(lines.data(), lines.size(), -1) > 0) {
        for (const pollfd& line : lines) {
            if (line.revents == 0)
                continue;
            char bytes[1024];
            const ssize_t length = read(line.fd, bytes, sizeof bytes);
            if (length <= 0 || write(line.fd, bytes, length) != length)
                return 1;
        }
    }
}
