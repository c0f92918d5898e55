#pragma once
// File calls made as a user without the superuser's rights: a folder
// without write permission refuses them as it refuses every ordinary user.
// For the superuser, whom no permission bits stop, the thread's file-system
// identity becomes "nobody" while the guard lives (setfsuid and setfsgid);
// for anyone else nothing changes. active() is false when the identity
// could not be changed (a test then skips).

#include <sys/fsuid.h>
#include <unistd.h>

namespace tv::test {

class AsOtherUser {
  public:
    AsOtherUser() {
        if (::geteuid() != 0) return;
        changed_ = true;
        group_ = ::getegid();
        ::setfsgid(kNobody);
        ::setfsuid(kNobody);
        // setfsuid answers the previous identity; asking again tells whether
        // the change took.
        active_ = static_cast<unsigned>(::setfsuid(static_cast<uid_t>(-1))) == kNobody;
    }
    ~AsOtherUser() {
        if (!changed_) return;
        ::setfsuid(0);
        ::setfsgid(group_);
    }
    AsOtherUser(const AsOtherUser&) = delete;
    AsOtherUser& operator=(const AsOtherUser&) = delete;

    bool active() const { return !changed_ || active_; }

  private:
    static constexpr unsigned kNobody = 65534;
    bool changed_ = false;
    bool active_ = false;
    gid_t group_ = 0;
};

}  // namespace tv::test
