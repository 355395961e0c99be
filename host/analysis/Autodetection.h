// Asks a model's cell for the targets of its ends and edges, while the model is adjusted.
#pragma once

#include "analysis/AnalyticalAutodetectTarget.h"
#include "analysis/AnalyticalHelper.h"

namespace brelm {

class AnalyticalCellInterface;

class Autodetection {
public:
    explicit Autodetection(const AnalyticalModel& model);

    /// Nothing when the end has no leader that the cell accepts.
    std::optional<AnalyticalAutodetectTarget> findTarget(bool xy, int end = 0);

private:
    const AnalyticalModel& m_model;
    const AnalyticalCellInterface* m_cell;
    /// On the physical member; made on first need.
    Owner<AnalyticalHelper> m_helper;
};

/// The surface of a datum as a target without a limit. Nothing for an id that names no datum.
std::optional<AnalyticalAutodetectTarget> findDatumTarget(const ADocument& doc, ElementId datumId, bool xy,
                                                          int end = 0);

}  // namespace brelm
