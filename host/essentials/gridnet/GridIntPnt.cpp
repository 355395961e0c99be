/*
 * Describes a crossing of two grids by their ids, offsets and texts, and writes its location mark.
 * The constructor copies the texts from the document and orders the pair by them, so the mark can
 * later be written without the document.
 */
#include "essentials/gridnet/GridIntPnt.h"

#include "database/ADocument.h"
#include "database/units/Formatting.h"
#include "essentials/datums/Grid.h"
#include "essentials/gridnet/GridNetUtils.h"
#include "foundation/PersistentClass.h"

namespace brelm {

const PersistentClass<GridIntPnt> GridIntPnt::kClass{"GridIntPnt",
                                                     {
                                                         field("m_grids", &GridIntPnt::m_grids),
                                                         field("m_offsets", &GridIntPnt::m_offsets),
                                                         field("m_texts", &GridIntPnt::m_texts),
                                                         field("m_columnIds", &GridIntPnt::m_columnIds),
                                                     }};

GridIntPnt::GridIntPnt(const ADocument& doc, const GridPair& grids, const GridOffsets& offsets)
    : m_grids(grids), m_offsets(offsets) {
    for (int i = 0; i < 2; ++i) {
        // A grid that is not found is skipped without an error, and its id stays in the pair.
        if (const Grid* grid = doc.get<Grid>(grids[i])) {
            m_texts[i] = grid->getText();
        }
    }
    // Letters first, as the location marks read.
    if (GridNetUtils::compareGridText(m_texts[1], m_texts[0]) < 0) {
        // Index i ties a grid to its offset and text, so all three arrays must be swapped
        // together.
        std::swap(m_grids[0], m_grids[1]);
        std::swap(m_offsets[0], m_offsets[1]);
        std::swap(m_texts[0], m_texts[1]);
    }
}

AString GridIntPnt::getTextWithOffsets(const AUnits& units, const FormatOptions& format) const {
    const auto part = [&](int i) {
        AString text = m_texts[i];
        // The absolute value lets negative offsets show too. Grids B and 2 with an offset on 2
        // alone read as B-2(offset).
        if (std::abs(m_offsets[i]) > kEpsilon) {
            text += "(" + formatLength(units, m_offsets[i], {.format = format}) + ")";
        }
        return text;
    };
    const bool swap = GridNetUtils::compareGridText(m_texts[1], m_texts[0]) < 0;
    return swap ? part(1) + "-" + part(0) : part(0) + "-" + part(1);
}

}  // namespace brelm
