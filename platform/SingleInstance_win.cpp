// SPDX-License-Identifier: MIT
#include "platform/SingleInstance.h"

#include <QSharedMemory>
#include <QString>

namespace {

// A named segment that exists exactly as long as the first copy does.
struct SegmentClaim : SingleInstance::Claim
{
    QSharedMemory segment;
};

} // namespace

std::unique_ptr<SingleInstance::Claim> SingleInstance::takeClaim(const QString &name)
{
    auto claim = std::make_unique<SegmentClaim>();
    claim->segment.setKey(name);
    if (claim->segment.attach(QSharedMemory::ReadWrite)) {
        claim->outcome = Outcome::HeldByAnotherCopy;
    } else if (claim->segment.create(1, QSharedMemory::ReadWrite)) {
        claim->outcome = Outcome::Acquired;
    } else if (claim->segment.error() == QSharedMemory::AlreadyExists) {
        // Another copy that started at the same moment created it first.
        claim->outcome = Outcome::HeldByAnotherCopy;
    } else {
        claim->problem = QStringLiteral("cannot create the single-instance segment: %1")
                             .arg(claim->segment.errorString());
    }
    return claim;
}
