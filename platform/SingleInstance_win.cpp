// SPDX-License-Identifier: MIT
#include "platform/SingleInstance.h"

#include <QSharedMemory>
#include <QString>

// A named segment that exists exactly as long as the first copy does.
struct SingleInstance::Claim
{
    QSharedMemory segment;
    Outcome outcome = Outcome::Unusable;
};

SingleInstance::SingleInstance(const QString &name)
    : m_name(name)
{}

SingleInstance::~SingleInstance() = default;

SingleInstance::Outcome SingleInstance::tryAcquire()
{
    if (m_claim)
        return m_claim->outcome;
    m_claim = std::make_unique<Claim>();
    m_claim->segment.setKey(m_name);
    if (m_claim->segment.attach(QSharedMemory::ReadWrite)) {
        m_claim->outcome = Outcome::HeldByAnotherCopy;
    } else if (m_claim->segment.create(1, QSharedMemory::ReadWrite)) {
        m_claim->outcome = Outcome::Acquired;
    } else {
        // Another copy that started at the same moment created it first.
        m_claim->outcome = m_claim->segment.error() == QSharedMemory::AlreadyExists
            ? Outcome::HeldByAnotherCopy
            : Outcome::Unusable;
    }
    return m_claim->outcome;
}

QString SingleInstance::problem() const
{
    if (!m_claim || m_claim->outcome != Outcome::Unusable)
        return QString();
    return QStringLiteral("cannot create the single-instance segment: %1")
        .arg(m_claim->segment.errorString());
}
