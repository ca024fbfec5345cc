/*
 * Looks at the effective user first, then compares the process's group ids with those of the
 * groups that usually grant administration.
 */
#include "platform/shell/Administrator.h"

#include <grp.h>
#include <unistd.h>

#include <vector>

namespace fw::shell {

bool UserIsAdmin()
{
    if (geteuid() == 0)
        return true;
    const int count = getgroups(0, nullptr);
    if (count < 0)
        return false;
    std::vector<gid_t> groups(static_cast<size_t>(count) + 1);
    const int got = getgroups(count, groups.data());
    if (got < 0)
        return false;
    groups.resize(static_cast<size_t>(got));
    // The list from getgroups need not include the effective group, so it is added.
    groups.push_back(getegid());
    for (const char* name : {"sudo", "wheel", "admin"}) {
        const group* g = getgrnam(name);
        // Not every system has all three groups.
        if (!g)
            continue;
        for (gid_t id : groups)
            if (id == g->gr_gid)
                return true;
    }
    return false;
}

bool IsWindows64() { return false; }

} // namespace fw::shell
