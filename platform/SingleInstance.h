#pragma once

#include <memory>

// Keeps the program to one running copy per user. Made in main before any application object:
// it needs none. The claim lasts as long as the object, and ends with the process however that
// ends.
class SingleInstance
{
public:
    SingleInstance();
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // False when another copy holds the claim, or when it cannot be taken.
    bool tryAcquire();

private:
    struct Claim;
    std::unique_ptr<Claim> m_claim;
};
