#include "instance/place.h"

#include <cstdlib>

namespace quillo::instance {

ChannelPlace channelPlace(const Texts&) {
    // A named pipe of the user's; Qt gives it to the user alone.
    ChannelPlace place;
    const char* user = std::getenv("USERNAME");
    const std::string name = user && *user ? user : "user";
    const char* temporary = std::getenv("TEMP");
    place.folder = temporary && *temporary ? temporary : ".";
    place.socketPath = "quillo-" + name;
    place.lockPath = place.folder + "/quillo-" + name + ".lock";
    return place;
}

} // namespace quillo::instance
