/*
 * Lays out levels, types and grids in one edit, then raises the frame a storey at a time, each in
 * an edit of its own. The layout has to come first, since the storeys read the level and type ids
 * that it stores. While the storeys go up, the ids on the middle grid are gathered for later
 * edits. One frame is kept between calls for the same size, so a change that a caller does not
 * undo stays in it.
 */
#include "SteelFrame.h"

#include "app/Application.h"
#include "app/Datums.h"
#include "app/Families.h"
#include "app/Members.h"
#include "app/Settings.h"

namespace trabeon {

SteelFrame::SteelFrame(int bays, int storeys)
    : m_project(Application().newProject()), m_bays(bays), m_storeys(storeys) {
    m_project.edit("Lay out", [&] {
        changeStructuralSettings(m_project, [](StructuralSettings& settings) {
            settings.setAnalyticalModelAutoCheckMemberSupports(true);
            settings.setAnalyticalModelAutoCheckConsistency(true);
        });
        m_beamType = addIShapedType(m_project, MemberKind::Framing, "W18x35", {0.5, 1.475, 0.035, 0.025});
        m_columnType = addIShapedType(m_project, MemberKind::Column, "W12x65", {1, 1.008, 0.05, 0.033});
        m_footingType = addFootingType(m_project, 6, 6, 2);
        // Inclusive, since a storey needs the level under it and the one above: 3 storeys take 4
        // levels, at 0, 12, 24 and 36.
        for (int level = 0; level <= storeys; ++level) {
            m_levels.push_back(addLevel(m_project, "Level " + std::to_string(level), level * kStoreyHeight));
        }
        addGrids();
    });
    for (int storey = 0; storey < storeys; ++storey) {
        m_project.edit("Add storey", [&] { addStorey(storey); });
        m_project.clearUndoHistory();
    }
}

SteelFrame& SteelFrame::shared(int bays, int storeys) {
    static std::optional<SteelFrame> frame;
    if (!frame || frame->m_bays != bays || frame->m_storeys != storeys) {
        // Destroys the frame held before, so ids taken from that one must not be used on the new
        // one.
        frame.emplace(bays, storeys);
    }
    return *frame;
}

void SteelFrame::addGrids() {
    const double from = -kBayWidth;
    const double to = (m_bays + 1) * kBayWidth;
    for (int i = 0; i <= m_bays; ++i) {
        const double at = i * kBayWidth;
        // Past Z the letter is repeated: i = 25 gives Z, 26 gives AA and 27 gives BB.
        const AString letters(1 + i / 26, static_cast<char>('A' + i % 26));
        addGrid(m_project, letters, {from, at, 0}, {to, at, 0});
        const ElementId numbered = addGrid(m_project, std::to_string(i + 1), {at, from, 0}, {at, to, 0});
        if (i == m_bays / 2) {
            m_middleGrid = numbered;
        }
    }
}

void SteelFrame::addStorey(int storey) {
    const double top = (storey + 1) * kStoreyHeight;
    for (int i = 0; i <= m_bays; ++i) {
        for (int j = 0; j <= m_bays; ++j) {
            const XYZ head{i * kBayWidth, j * kBayWidth, top};
            const bool onMiddleGrid = i == m_bays / 2;
            const ElementId column =
                placeColumn(m_project, m_columnType, head, {m_levels[storey], m_levels[storey + 1]});
            if (onMiddleGrid) {
                m_middleGridMembers.push_back(column);
            }
            if (storey == 0) {
                const ElementId footing = placeFooting(m_project, m_footingType, head.withZ(0));
                if (onMiddleGrid) {
                    m_middleGridMembers.push_back(footing);
                }
            }
            if (j > 0) {
                const ElementId beam = placeBeam(m_project, m_beamType, head - XYZ{0, kBayWidth, 0}, head);
                if (onMiddleGrid) {
                    m_middleGridMembers.push_back(beam);
                }
            }
            if (i > 0) {
                const ElementId beam = placeBeam(m_project, m_beamType, head - XYZ{kBayWidth, 0, 0}, head);
                // Met once in each storey, so the ids of the top storey are the ones that remain.
                // It takes at least two bays: with one, the middle index is 0, which the test on i
                // above shuts out.
                if (i == m_bays / 2 && j == m_bays / 2) {
                    m_middleBeam = beam;
                    m_middleColumn = column;
                }
            }
        }
    }
}

}  // namespace trabeon
