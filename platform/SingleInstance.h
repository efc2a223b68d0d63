// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <memory>

class QObject;

// The exit code of a copy that does not start: another copy of the user's runs, or the claim
// cannot be taken at all. Callers rely on the one code; in the second case a message on stderr
// says why.
constexpr int kExitAnotherCopyRuns = 4;
constexpr int kExitClaimUnusable = kExitAnotherCopyRuns;

// Keeps the program to one running copy per user. Made in main before any application object:
// it needs none. The claim lasts as long as the object, and ends with the process however that
// ends.
class SingleInstance
{
public:
    enum class Outcome { Acquired, HeldByAnotherCopy, Unusable };

    // The name gives the claim its key, so that every copy of one program meets the same claim.
    explicit SingleInstance(const QString &name);
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    Outcome tryAcquire();
    // What kept the claim from being taken when tryAcquire gave Unusable, for the user to read.
    QString problem() const;

    // 0 once the claim is held; otherwise the exit code of a copy that must not start, after
    // telling on stderr why a claim that cannot be taken failed.
    int claimOrExitCode();

    // Once the event loop can run: keeps the claim while the owner lives, where the platform's
    // claim can be taken away. A copy whose lock file is removed or replaced takes the path back;
    // one that finds another copy holding it by then quits, leaving that one to run.
    void keepWhileRunning(QObject *owner);

    // What one platform's claim holds while it lives, and how it came out.
    struct Claim
    {
        virtual ~Claim() = default;
        virtual void keep(QObject *owner) { (void)owner; }
        Outcome outcome = Outcome::Unusable;
        QString problem; // for Unusable
    };

private:
    // Takes the claim the platform's way: one definition per platform.
    static std::unique_ptr<Claim> takeClaim(const QString &name);

    QString m_name;
    std::unique_ptr<Claim> m_claim;
};
