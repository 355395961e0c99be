// The concrete cover of a structural instance: how far its reinforcement stays inside its faces. A project keeps one
// default cover; each new structural instance takes it as its own and keeps it when the default changes later.
#pragma once

#include "database/AppInfo.h"
#include "database/Cell.h"

namespace brelm {

class FamilyInstance;

/// The project's default cover. Family documents have none.
class CoverSettings : public AppInfo {
public:
    static const PersistentClass<CoverSettings, AppInfo> kClass;
    static constexpr AppInfoType kInfoType = AppInfoType::coverSettings;
    /// One and a half inches; covers are in feet.
    static constexpr double kInitialCover = 0.125;

    AppInfoType getInfoType() const override { return kInfoType; }

    double getDefaultCover() const { return m_defaultCover; }
    /// Throws ArgumentOutOfRangeException for a negative or unbounded distance.
    void setDefaultCover(double cover);

private:
    double m_defaultCover = kInitialCover;
};

/// The cover that an instance was given.
class CoverDataCell : public Cell {
public:
    static const PersistentClass<CoverDataCell, Cell> kClass;

    CoverDataCell() = default;
    explicit CoverDataCell(double cover) : m_cover(cover) {}

    double getCover() const { return m_cover; }

private:
    double m_cover = 0;
};

namespace CoverDataHelper {
/// Gives a new instance of a project the project's default cover, unless it has a cover already.
void addCoverData(ADocument& doc, FamilyInstance& instance);
/// Null for an instance that was given none.
const CoverDataCell* getCoverData(const Element& element);
}  // namespace CoverDataHelper

}  // namespace brelm
