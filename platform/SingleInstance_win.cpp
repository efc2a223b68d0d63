#include "platform/SingleInstance.h"

#include <QSharedMemory>
#include <QString>

// A named segment that exists exactly as long as the first copy does.
struct SingleInstance::Claim
{
    QSharedMemory segment;
    bool held = false;
};

SingleInstance::SingleInstance() = default;

SingleInstance::~SingleInstance() = default;

bool SingleInstance::tryAcquire()
{
    if (m_claim)
        return m_claim->held;
    m_claim = std::make_unique<Claim>();
    m_claim->segment.setKey(QStringLiteral("Quillmere"));
    if (m_claim->segment.attach(QSharedMemory::ReadWrite))
        return false;
    m_claim->held = m_claim->segment.create(1, QSharedMemory::ReadWrite);
    return m_claim->held;
}
