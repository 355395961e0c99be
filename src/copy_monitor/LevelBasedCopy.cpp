/*
 * Turns each original column into one or more structural columns of the host, with both ends tied
 * to host levels by height. For each original it settles the type, carries the placement over by
 * the transform, finds a level and offset for both ends and, if the settings ask for it, cuts the
 * span at the levels between. The type resolver and the sorted levels are made once per call and
 * shared by the originals, while resolved types also go into the session map of CopyWatchModeMgr
 * for later calls. An unsuitable original is skipped, but an end without a level or offset stops
 * the call.
 */
#include "copy_monitor/LevelBasedCopy.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "columns/MakeStructColumn.h"
#include "copy_monitor/CopyWatchModeMgr.h"
#include "database/ADocument.h"
#include "database/helpers/PasteHelper.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/ids/SpecialIds.h"
#include "essentials/copywatch/CopyWatchProperties.h"
#include "essentials/datums/Level.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"

namespace trabeon {

namespace {

// Serves both as a plain distance and as a fraction of the heights compared.
constexpr double kSplitTolerance = 1e-9;

// The tolerance grows with the heights: two levels near 100 count as equal up to about 2e-7 apart,
// since their sizes add up to 200. Close to zero that product would shrink to almost nothing, so
// heights whose sizes add up to less than the tolerance are equal outright.
bool almostEqualHeights(double a, double b) {
    const double size = std::abs(a) + std::abs(b);
    return size < kSplitTolerance || std::abs(a - b) <= kSplitTolerance * size;
}

// Where one end of a copy goes. The height is in the host's coordinates and decides which levels
// lie between the ends; the level and offset are what the new column is given.
struct ColumnEnd {
    ElementId levelId;
    double offset = 0;
    double height = 0;
};

// Within one call, the type that copies of each original type take, which the session remembers across calls.
class CopyTypeResolver {
public:
    CopyTypeResolver(ADocument& host, const ADocument& source) : m_host(host), m_source(source) {}

    // Tries the cheapest answer first: the original's own type within one document, then the
    // session map, then a type of the same name in the host, and last a copy of the type. An
    // invalid id means that the copying failed, and such a failure is not remembered, so the next
    // original of that type tries again.
    ElementId resolve(const FamilyInstance& original, const CopyWatchProperties& settings) {
        if (&m_source == &m_host) {
            return original.getTypeId();
        }
        const ElementId originalTypeId = original.getTypeId();
        if (const CopyWatchModeMgr* manager = getCopyWatchModeMgr(m_host)) {
            const auto& session = manager->getTypeMapInSession();
            // A type copied earlier in the session may have been deleted since; it is then resolved afresh.
            if (const auto found = session.find(originalTypeId);
                found != session.end() && m_host.isElementValid(found->second)) {
                return found->second;
            }
        }
        ElementId typeId = findMatchingType(originalTypeId);
        if (!typeId.isValid()) {
            const Err err = copyWatchCopyOneElement(m_host, m_source, originalTypeId, settings, typeId, nullptr);
            if (failed(err) || !typeId.isValid()) {
                return kInvalidId;
            }
        }
        if (CopyWatchModeMgr* manager = getCopyWatchModeMgrForWrite(m_host)) {
            manager->addPairToTypeMapInSession(originalTypeId, typeId);
        }
        return typeId;
    }

private:
    // A match of another kind than the same name is turned down, and resolve then copies the type
    // instead.
    ElementId findMatchingType(ElementId originalTypeId) const {
        const Element* type = m_source.getElement(originalTypeId);
        const Owner<PasteHelper> helper = type ? type->getPasteHelper() : nullptr;
        if (!helper) {
            return kInvalidId;
        }
        ElementMatch match = ElementMatch::none;
        const ElementId found = helper->getMatchingElementInOtherDocument(m_host, match);
        return found.isValid() && match == ElementMatch::sameName ? found : kInvalidId;
    }

    ADocument& m_host;
    const ADocument& m_source;
};

// Both copied and skipped let the loop go on to the next original; stopped ends the whole call
// with Err::Failed.
enum class Outcome { copied, skipped, stopped };

// The level of this document and the offset from it at which an end of the original lies.
std::optional<ColumnEnd> findEnd(const ADocument& host, const ADocument& source, const FamilyInstance& original,
                                 const Trf& trf, int end, Outcome& outcome) {
    // Set beforehand, so that each early return below reports a stop; the success at the end
    // overwrites it.
    outcome = Outcome::stopped;
    const std::optional<double> offset = original.getDoubleParam(end == 0 ? ParamId::baseOffset : ParamId::topOffset);
    if (!offset) {
        dbgWarn("Missing parameter in original instance");
        return std::nullopt;
    }
    const auto* level = source.get<Level>(original.getRefIds()[end]);
    if (!level) {
        dbgWarn("Original instance refers wrong level");
        return std::nullopt;
    }
    ColumnEnd found;
    // The transform acts on the level's elevation, and the offset is added unchanged. With a level
    // at 10, a link raised by 3 and an offset of 0.5, the end lies at 13.5 in the host.
    found.height = *offset + trf.transformPoint({0, 0, level->getElevation()}).z;
    if (!findBestMatchingLevel(host, found.height, found.levelId, found.offset)) {
        dbgWarn("Can't find level");
        return std::nullopt;
    }
    outcome = Outcome::copied;
    return found;
}

struct SortedLevel {
    double elevation;
    ElementId id;
};

// The levels strictly between the heights at which a copy is cut, skipping one almost as high as the one before.
Arr<ElementId> splitLevelsBetween(const Arr<SortedLevel>& levels, double lower, double upper) {
    // Needs the levels in rising order, as each is compared with the one before. Between 0 and 9,
    // the levels 0, 3, 6 and 9 give cuts at 3 and 6, because levels at the ends themselves are
    // passed over.
    Arr<ElementId> splits;
    double previous = lower;
    for (const SortedLevel& level : levels) {
        if (level.elevation <= lower + kSplitTolerance || level.elevation >= upper - kSplitTolerance) {
            continue;
        }
        if (!almostEqualHeights(level.elevation, previous)) {
            splits.push_back(level.id);
        }
        // Moves on even past a level that was not taken, so closeness is measured from the
        // neighbour and not from the last cut.
        previous = level.elevation;
    }
    return splits;
}

// The checks and both ends come before the first column is made, so an original that is skipped or
// stops the call leaves no part of a column behind. The type id may be a marker instead of a type:
// doNotCopy ends here, and matchingType is replaced by a real type before a column is made.
Outcome copyOne(ADocument& host, const ADocument& source, ElementId originalId, const CopyWatchProperties& settings,
                bool split, const Arr<SortedLevel>& levels, CopyTypeResolver& types, Arr<ElementId>& newIds,
                CopyWatchCopyMap& copyMap) {
    ElementId typeId = getTypeForCopyWatchCopyFromOrig(host, source, originalId, settings);
    if (!typeId.isValid() || typeId == CopyTypeId::doNotCopy) {
        dbgWarn("No copy symbol");
        return Outcome::skipped;
    }
    const Element* element = source.getElement(originalId);
    if (!element) {
        dbgWarn("No original element");
        return Outcome::skipped;
    }
    if (typeId == CopyTypeId::matchingType && element->getCategoryId() != CategoryId::structuralColumns) {
        dbgWarn("No copy symbol");
        return Outcome::skipped;
    }
    // Looking the original up through a reference from the host also yields the transform into the
    // host's coordinates.
    const std::optional<Pick> ref = makeTypeRefForCopySettings(host, &source, settings.getLinkId(), originalId);
    const Element* seen = nullptr;
    Trf trf;
    if (!ref || failed(getElementAndTrfForCopyWatch(host, *ref, &seen, &trf))) {
        return Outcome::skipped;
    }
    const auto* original = dynamic_cast<const FamilyInstance*>(seen);
    if (!original || !original->getRefIds()[0].isValid()) {
        dbgWarn("Original is not a proper family instance!");
        return Outcome::skipped;
    }
    if (typeId == CopyTypeId::matchingType) {
        typeId = types.resolve(*original, settings);
        if (!typeId.isValid()) {
            dbgWarn("No copy symbol");
            return Outcome::skipped;
        }
    }
    const XYZ origin = trf.transformPoint(original->getInstanceOrigin());
    const XYZ direction = trf.transformVector(original->getRefDir());
    // Exactly two valid references are needed, because findEnd reads the base level from index 0
    // and the top level from index 1.
    if (std::ranges::count_if(original->getRefIds(), [](ElementId id) { return id.isValid(); }) != 2) {
        dbgWarn("Wrong number of references in original instance");
        return Outcome::skipped;
    }
    Outcome outcome = Outcome::copied;
    std::array<ColumnEnd, 2> ends;
    for (int end = 0; end < 2; ++end) {
        const std::optional<ColumnEnd> found = findEnd(host, source, *original, trf, end, outcome);
        if (!found) {
            return outcome;
        }
        ends[end] = *found;
    }
    const Arr<ElementId> splits = split ? splitLevelsBetween(levels, ends[0].height, ends[1].height) : Arr<ElementId>{};
    const std::size_t n = splits.size();
    // n cuts give n + 1 columns, and the offsets go to the outer ends alone. From A with offset
    // 0.2 to C with offset -0.3, cut at B, the columns are A to B with 0.2 and 0, then B to C with
    // 0 and -0.3.
    for (std::size_t i = 0; i <= n; ++i) {
        const ElementId base = i == 0 ? ends[0].levelId : splits[i - 1];
        const ElementId top = i == n ? ends[1].levelId : splits[i];
        const ElementId copyId = makeStructuralColumn(host, typeId, origin, direction, base, top,
                                                      i == 0 ? ends[0].offset : 0.0, i == n ? ends[1].offset : 0.0);
        if (copyId.isValid()) {
            newIds.push_back(copyId);
            copyMap[copyId] = originalId;
        }
    }
    return Outcome::copied;
}

// By elevation; of levels at exactly one height, the later listed.
Arr<SortedLevel> sortLevels(const ADocument& doc) {
    Arr<SortedLevel> levels;
    for (const Level* level : doc.getAll<Level>()) {
        levels.push_back({level->getElevation(), level->getId()});
    }
    // The stable sort keeps levels of one height in listed order, on which the choice of the later
    // one below relies.
    std::ranges::stable_sort(levels, {}, &SortedLevel::elevation);
    Arr<SortedLevel> unique;
    for (const SortedLevel& level : levels) {
        if (!unique.empty() && unique.back().elevation == level.elevation) {
            unique.back() = level;
        } else {
            unique.push_back(level);
        }
    }
    return unique;
}

}  // namespace

Err copyWatchCopyLevelFunction(ADocument* host, const ADocument* source, const Arr<ElementId>* originals,
                               Arr<ElementId>* newIds, CopyWatchCopyMap* copyMap, const CopyWatchProperties* settings) {
    if (!host || !source || !originals || !newIds || !copyMap || !settings) {
        dbgWarn(" invalid input in copyWatchCopyLevelFunction()");
        return Err::BadArguments;
    }
    if (originals->empty()) {
        return Err::Ok;
    }
    const ParameterValue splitSetting = settings->getParameterValue(ParamId::copySplitColumnsByLevels);
    if (failed(splitSetting.getErr())) {
        dbgWarn("missing parameter copyWatchPreCopyLevelFunction()");
    }
    const bool split = splitSetting.asInteger() != 0;
    const Arr<SortedLevel> levels = split ? sortLevels(*host) : Arr<SortedLevel>{};
    CopyTypeResolver types(*host, *source);
    for (const ElementId originalId : *originals) {
        if (copyOne(*host, *source, originalId, *settings, split, levels, types, *newIds, *copyMap) ==
            Outcome::stopped) {
            return Err::Failed;
        }
    }
    return Err::Ok;
}

}  // namespace trabeon
