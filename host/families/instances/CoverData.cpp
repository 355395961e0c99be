/*
 * Registers the stored fields of the default cover and of the instance's cell, and hands the
 * default on by value: addCoverData reads it once into a new cell, and getCoverData reads that
 * cell alone.
 */
#include "families/instances/CoverData.h"

#include <cmath>

#include "database/ADocument.h"
#include "database/Setter.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Exceptions.h"

namespace brelm {

const PersistentClass<CoverSettings, AppInfo> CoverSettings::kClass{
    "CoverSettings", Version{1}, {field("m_defaultCover", &CoverSettings::m_defaultCover)}};

const PersistentClass<CoverDataCell, Cell> CoverDataCell::kClass{
    "CoverDataCell", Version{1}, {field("m_cover", &CoverDataCell::m_cover)}};

void CoverSettings::setDefaultCover(double cover) {
    // NaN would pass the comparison with 0, so finiteness is tested too; a cover of 0 is accepted.
    if (!std::isfinite(cover) || cover < 0) {
        throw ArgumentOutOfRangeException("cover", "A cover is a distance of 0 or more.");
    }
    setField(*this, m_defaultCover, cover);
}

namespace CoverDataHelper {

void addCoverData(ADocument& doc, FamilyInstance& instance) {
    if (getCoverData(instance)) {
        return;
    }
    // Null where the document keeps no such settings; the instance then stays without a cell.
    if (const CoverSettings* settings = doc.getOrAddAppInfo<CoverSettings>()) {
        instance.addCell(std::make_unique<CoverDataCell>(settings->getDefaultCover()));
    }
}

const CoverDataCell* getCoverData(const Element& element) {
    return element.getCell<CoverDataCell>();
}

}  // namespace CoverDataHelper

}  // namespace brelm
