// The members that one analytical member is rigidly linked to: a beam's columns, or a column's beams. Other modules of
// the host keep these records.
#pragma once

#include "foundation/ElementId.h"
#include "foundation/PersistentClass.h"
#include "shared/Trabeon.h"

namespace brelm {
class ADocument;
}

namespace trabeon {

class AnalyticalPretouchHelper;

class AnalyticalRigidLinks : public AObject {
public:
    static const PersistentClass<AnalyticalRigidLinks, AObject> kClass;

    AnalyticalRigidLinks() = default;
    AnalyticalRigidLinks(IdSet ids, bool beamToColumn) : m_elemIds(std::move(ids)), m_beamToColumn(beamToColumn) {}

    /// Files do not keep it: a record that was read leads from a beam to columns.
    bool isBeamToColumnMap() const { return m_beamToColumn; }
    bool isColumnToBeamMap() const { return !m_beamToColumn; }

    const IdSet& getElemIds() const { return m_elemIds; }
    IdSet& getElemIdsForWrite() { return m_elemIds; }
    void setElemIds(const IdSet& ids) { m_elemIds = ids; }
    bool willChangeElemIds(const IdSet& ids) const { return ids != m_elemIds; }
    /// True when they were others.
    bool updateElemIds(const IdSet& ids);
    /// Has the record's owner pre-touched before the first goes. True when any went.
    bool deleteColumns(const IdPredicate& isDeleted, AnalyticalPretouchHelper& pretouch);
    /// Drops the members that have no analytical model.
    void upgradePhysicalToAnalytical(const ADocument& doc, Map<ElementId, ElementId>* cache);

private:
    IdSet m_elemIds;
    bool m_beamToColumn = true;
};

}  // namespace trabeon
