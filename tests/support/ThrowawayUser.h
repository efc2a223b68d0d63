// SPDX-License-Identifier: MIT
#pragma once

#include <QFile>
#include <QString>

#include <grp.h>
#include <sys/types.h>
#include <unistd.h>

// A user that holds nothing of its own ("nobody"), for the checks that root would pass whatever the
// permissions say.
constexpr uid_t kThrowawayUser = 65534;
// A second user without an account, for files and folders of someone else's.
constexpr uid_t kAnotherThrowawayUser = 61237;

// Makes a child process of a test that runs as root the throwaway user, for good: groups, group
// and user. True when done, or when the process is not root.
inline bool becomeThrowawayUser()
{
    return ::geteuid() != 0
        || (::setgroups(0, nullptr) == 0 && ::setgid(kThrowawayUser) == 0
            && ::setuid(kThrowawayUser) == 0);
}

// While it lives, a test running as root acts as the throwaway user, in the given folder, which it
// hands to that user. The real ids change too, since access() checks those; root stays the saved
// user, to come back to. Does nothing for a test that is not root.
class ActingAsThrowawayUser
{
public:
    explicit ActingAsThrowawayUser(const QString &folder)
    {
        if (geteuid() != 0)
            return;
        m_acting =
            ::chown(QFile::encodeName(folder).constData(), kThrowawayUser, kThrowawayUser) == 0
            && ::setresgid(kThrowawayUser, kThrowawayUser, 0) == 0
            && ::setresuid(kThrowawayUser, kThrowawayUser, 0) == 0;
    }
    ~ActingAsThrowawayUser()
    {
        if (m_acting) {
            [[maybe_unused]] const int user = ::setresuid(0, 0, 0);
            [[maybe_unused]] const int group = ::setresgid(0, 0, 0);
        }
    }
    ActingAsThrowawayUser(const ActingAsThrowawayUser &) = delete;
    ActingAsThrowawayUser &operator=(const ActingAsThrowawayUser &) = delete;

    // False when the test is root and could not take the part.
    bool ok() const { return m_acting || geteuid() != 0; }

private:
    bool m_acting = false;
};
