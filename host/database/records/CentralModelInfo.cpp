#include "database/records/CentralModelInfo.h"

#include "database/ADocument.h"
#include "foundation/persistence/Archive.h"

namespace brelm {

const PersistentClass<CentralModelInfo, AppInfo> CentralModelInfo::kClass{
    "CentralModelInfo",
    Version{2},
    {
        field("m_centralPath", &CentralModelInfo::m_centralPath),
        field("m_localCopy", &CentralModelInfo::m_localCopy),
        field("m_centralStates", &CentralModelInfo::m_centralStates),
        field("m_checkouts", &CentralModelInfo::m_checkouts),
    }};

CentralModelInfo::CentralModelInfo(ModelPath centralPath, bool localCopy)
    : m_centralPath(centralPath.getPath().string()), m_localCopy(localCopy) {}

void CentralModelInfo::setCentralStates(ElementStates states) {
    preTouchAppInfo();
    m_centralStates = std::move(states);
}

void CentralModelInfo::setCheckouts(Map<ElementId, GUIDvalue> checkouts) {
    if (checkouts != m_checkouts) {
        preTouchAppInfo();
        m_checkouts = std::move(checkouts);
    }
}

namespace {

// The digest need not resist an adversary: it only tells whether an element was edited.
std::uint64_t digest(std::string_view bytes) {
    std::uint64_t hash = 14'695'981'039'346'656'037ULL;
    for (const char byte : bytes) {
        hash = (hash ^ static_cast<unsigned char>(byte)) * 1'099'511'628'211ULL;
    }
    return hash;
}

std::optional<std::uint64_t> stateOf(const Element* element) {
    if (!element || element->isTemporary() || !element->isSaved()) {
        return std::nullopt;
    }
    ArchiveWriter out;
    out.writeObject(ErasedObject::of(*element));
    AString bytes;
    out.finish(bytes);
    return digest(bytes);
}

}  // namespace

ElementStates getElementStates(const ADocument& doc) {
    ElementStates states;
    for (const ElementId id : doc.getAllElementIds()) {
        if (const std::optional<std::uint64_t> state = stateOf(doc.getElement(id))) {
            states.emplace_hint(states.end(), id, *state);
        }
    }
    return states;
}

void updateElementStates(ElementStates& states, const ADocument& doc, const Arr<ElementId>& ids) {
    for (const ElementId id : ids) {
        if (const std::optional<std::uint64_t> state = stateOf(doc.getElement(id))) {
            states[id] = *state;
        } else {
            states.erase(id);
        }
    }
}

}  // namespace brelm
