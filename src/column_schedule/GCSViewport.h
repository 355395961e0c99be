// A schedule placed on a sheet. A long schedule is spread over several such viewports, each of which shows a band of
// its rows, and draws a frame around each row that it shows.
#pragma once

#include "essentials/sheets/Viewport.h"
#include "shared/Trabeon.h"

namespace trabeon {

class DBViewGraphSchedColumn;

class GCSViewport : public Viewport {
public:
    static const PersistentClass<GCSViewport, Viewport> kClass;

    GCSViewport() = default;
    /// Follows on from the last viewport of the view, while rows are left after it.
    GCSViewport(ADocument& doc, ElementId drawingId, ElementId viewId);

    int getRowsFrom() const { return m_rowsFrom; }
    int getRowsThru() const { return m_rowsThru; }
    int getRowCount() const;
    const DBViewGraphSchedColumn* getScheduleView() const;

    bool getShownModelOutline(Outline& outline) const override;
    Owner<GRep> generateGRep(const DBView& view, bool& useModelGRep) const override;
    void listParams(Arr<ElementId>& ids) const override;
    ParameterValue getParameterValueImpl(ElementId paramId) const override;
    bool isValidParameterValueImpl(ElementId paramId, const ParameterValue& value,
                                   Owner<FailureMessage>* failure) const override;
    Err setParameterValueImpl(ElementId paramId, const ParameterValue& value) override;
    void addComputedDataParents(Arr<Atom>& parents) const override;
    void addAppearanceParents(Arr<Atom>& parents) const override;

private:
    /// What the view draws within the viewport's rows; empty when they hold nothing.
    Outline getRowsOutline(const DBViewGraphSchedColumn& view) const;

    int m_rowsFrom = 1;
    int m_rowsThru = 9999;
};

/// False, with a failure in `message` when one is asked for, unless first ≤ last.
bool checkSegmentRange(std::int64_t first, std::int64_t last, Owner<FailureMessage>* message);

}  // namespace trabeon
