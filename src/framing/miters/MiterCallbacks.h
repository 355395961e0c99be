// What a miter leaves until the regeneration pass is over. None of it reaches the user.
#pragma once

#include "database/regeneration/AfterExecutionCallback.h"
#include "essentials/drivers/EndInfo.h"
#include "shared/Trabeon.h"

namespace brelm {
class FamilyInstance;
}

namespace trabeon {

/// Finds its beam again when it runs, and only warns if that is gone.
class MiterCallback : public AfterExecutionCallback {
public:
    explicit MiterCallback(const EndInfo& end, const EndInfo& other = {}) : m_end(end), m_other(other) {}

    Err operator()(ADocument& doc) final;

private:
    virtual void run(FamilyInstance& beam, int end, const EndInfo& other) const = 0;

    EndInfo m_end;
    EndInfo m_other;
};

class AddBeamMiterGStepCallback : public MiterCallback {
    using MiterCallback::MiterCallback;
    void run(FamilyInstance& beam, int end, const EndInfo& other) const override;
};

/// Goes ahead of the deferred removal of a step, and announces it.
class RemoveMiterGStepCallback : public MiterCallback {
    using MiterCallback::MiterCallback;
    void run(FamilyInstance& beam, int end, const EndInfo& other) const override;
};

/// After a failed miter the beam that takes precedence only loses its step; the other one is retracted.
class MiterErrorCallback : public MiterCallback {
    using MiterCallback::MiterCallback;
    void run(FamilyInstance& beam, int end, const EndInfo& other) const override;
};

}  // namespace trabeon
