// SPDX-License-Identifier: MIT
#include "platform/SingleInstance.h"

#include <cstdio>

// Takes the platform's claim on the first tryAcquire and keeps it, with its outcome, as long as
// the object lives. The other methods work from that stored outcome; claimOrExitCode makes the try
// itself.
SingleInstance::SingleInstance(const QString &name)
    : m_name(name)
{}

SingleInstance::~SingleInstance() = default;

SingleInstance::Outcome SingleInstance::tryAcquire()
{
    // A failed outcome is kept too, so a second call returns it without trying again.
    if (!m_claim)
        m_claim = takeClaim(m_name);
    return m_claim->outcome;
}

QString SingleInstance::problem() const
{
    return m_claim && m_claim->outcome == Outcome::Unusable ? m_claim->problem : QString();
}

void SingleInstance::keepWhileRunning(QObject *owner)
{
    if (m_claim && m_claim->outcome == Outcome::Acquired)
        m_claim->keep(owner);
}

int SingleInstance::claimOrExitCode()
{
    switch (tryAcquire()) {
    case Outcome::Acquired: return 0;
    case Outcome::HeldByAnotherCopy: return kExitAnotherCopyRuns;
    case Outcome::Unusable: break;
    }
    std::fprintf(stderr, "%s cannot start: %s\n", m_name.toLocal8Bit().constData(),
                 problem().toLocal8Bit().constData());
    return kExitClaimUnusable;
}
