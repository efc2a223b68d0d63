// SPDX-License-Identifier: MIT
#include "platform/SingleInstance.h"

#include <cstdio>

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
