/*
 * Puts a symbolic link at the chosen path for as long as the object lives. The constructor first
 * clears the path, which throws unless nothing is there or an old link passes the ownership and
 * target tests, and then makes the link. The destructor reads the link again and removes it only
 * if it still names the same device.
 */
#include "DeviceLink.h"

#include "Log.h"

#include <cerrno>
#include <climits>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + ": " + lastError());
}

// A link that an earlier run left: this user's, to a pseudo-terminal's device.
bool LeftByAnEarlierRun(const std::string& path, const struct stat& status) {
    std::vector<char> target(PATH_MAX);
    const auto length = ::readlink(path.c_str(), target.data(), target.size());
    if (length < 0)
        return false;
    // readlink adds no terminating zero, so the string is built from the returned length.
    const std::string to(target.data(), static_cast<std::size_t>(length));
    const std::string pts = "/dev/pts/";
    // "/dev/pts/7" passes; "/dev/pts/" and "/dev/pts/7x" do not.
    return status.st_uid == ::getuid() && to.size() > pts.size() && to.starts_with(pts) &&
           to.find_first_not_of("0123456789", pts.size()) == std::string::npos;
}

void clearPath(const std::string& path) {
    struct stat status {};
    // lstat looks at the link itself. With stat, a link to a terminal that is gone would look like
    // an empty path, and symlink would then fail.
    if (::lstat(path.c_str(), &status) != 0) {
        if (errno == ENOENT)
            return;
        fail("cannot look at " + path);
    }
    if (!S_ISLNK(status.st_mode))
        throw std::runtime_error("will not replace " + path + ": it is not a symbolic link");
    if (!LeftByAnEarlierRun(path, status))
        throw std::runtime_error("will not replace " + path +
                                 ": it is not a link of ours to a pseudo-terminal");
    if (::unlink(path.c_str()) != 0)
        fail("cannot remove the old link " + path);
}

} // namespace

DeviceLink::DeviceLink(std::string path, std::string device)
    : path_(std::move(path)), device_(std::move(device)) {
    clearPath(path_);
    if (::symlink(device_.c_str(), path_.c_str()) != 0)
        fail("cannot link " + path_ + " to " + device_);
}

DeviceLink::~DeviceLink() {
    if (stillOurs() && ::unlink(path_.c_str()) != 0)
        logLine("cannot remove the link " + path_ + ": " + lastError());
}

bool DeviceLink::stillOurs() const {
    // The extra byte exposes a longer target, which would otherwise be cut to the device's length
    // and could compare equal.
    std::vector<char> target(device_.size() + 1);
    const auto length = ::readlink(path_.c_str(), target.data(), target.size());
    return length >= 0 && std::string(target.data(), static_cast<std::size_t>(length)) == device_;
}
