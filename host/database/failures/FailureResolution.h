// What the user can do about an error. A failure message carries its resolutions; the chosen one runs inside the
// blocked transaction, which is then regenerated and committed again.
#pragma once

#include "foundation/ElementId.h"
#include "foundation/Err.h"

namespace brelm {

class ADocument;

class FailureResolution {
public:
    virtual ~FailureResolution() = default;

    /// An error rolls the transaction back.
    virtual Err execute(ADocument& doc) = 0;
    /// False when something else has mended the problem; the message is then dropped.
    virtual bool isCallbackStillNecessary(const ADocument& /*doc*/) const { return true; }
};

/// Deletes the elements, with all that cannot live without them. Not needed once all of them are gone.
class DeleteElements : public FailureResolution {
public:
    explicit DeleteElements(ElementId id) : m_ids{id} {}
    explicit DeleteElements(IdSet ids) : m_ids(std::move(ids)) {}

    Err execute(ADocument& doc) override;
    bool isCallbackStillNecessary(const ADocument& doc) const override;

private:
    IdSet m_ids;
};

/// Leaves sketch mode and gives up the transaction that held the sketch's changes.
class QuitSketchMode : public FailureResolution {
public:
    Err execute(ADocument& doc) override;
};

}  // namespace brelm
