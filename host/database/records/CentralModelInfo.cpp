/*
 * Records a document's tie to its central model, including a digest of each element's state, and
 * computes such digests. The free functions digest either the whole document or just the listed
 * ids, and setCentralStates stores a result. Digests of different kinds cannot be compared, so the
 * kind is stored beside the states and passed in whenever states are computed or updated.
 */
#include "database/records/CentralModelInfo.h"

#include "database/ADocument.h"
#include "database/Setter.h"
#include "foundation/persistence/Archive.h"

namespace brelm {

// The upgrade marks the states of an older record as digested the former way. Taken for current
// ones, they would not match new digests even of unchanged elements.
const PersistentClass<CentralModelInfo, AppInfo> CentralModelInfo::kClass{
    "CentralModelInfo",
    Version{4},
    {
        field("m_centralPath", &CentralModelInfo::m_centralPath),
        field("m_localCopy", &CentralModelInfo::m_localCopy),
        field("m_centralStates", &CentralModelInfo::m_centralStates),
        field("m_checkouts", &CentralModelInfo::m_checkouts),
        field("m_statesDigest", &CentralModelInfo::m_statesDigest),
        field("m_modelGuid", &CentralModelInfo::m_modelGuid),
        classUpgrade(3, [](CentralModelInfo& self) { self.m_statesDigest = StateDigest::former; }),
    }};

CentralModelInfo::CentralModelInfo(ModelPath centralPath, bool localCopy)
    : m_centralPath(centralPath.getPath().string()), m_localCopy(localCopy) {}

// The states must have been made with StateDigest::current: they are marked so without a check.
void CentralModelInfo::setCentralStates(ElementStates states) {
    preTouchAppInfo();
    m_centralStates = std::move(states);
    m_statesDigest = StateDigest::current;
}

void CentralModelInfo::setModelGuid(const GUIDvalue& guid) {
    setField(*this, m_modelGuid, guid);
}

void CentralModelInfo::setCheckouts(Map<ElementId, GUIDvalue> checkouts) {
    setField(*this, m_checkouts, std::move(checkouts));
}

namespace {

bool isDigested(const Element* element) {
    return element && !element->isTemporary() && element->isSaved();
}

// How the states were digested before they were digested as a whole: each element's own archive, shared objects and
// all, of which these bytes were the digest. The copies of before keep such states until they next synchronise.
std::uint64_t formerDigest(const Element& element) {
    ArchiveWriter out;
    out.writeObject(ErasedObject::of(element));
    AString bytes;
    out.finish(bytes);
    // This is 64-bit FNV-1a. Stored states are compared with its results, so neither the constants
    // nor the order of xor and multiply may change.
    std::uint64_t hash = 14'695'981'039'346'656'037ULL;
    for (const char byte : bytes) {
        // Without the cast, a byte of 0x80 or more could be sign-extended where char is signed and
        // would flip the upper bits of the hash as well.
        hash = (hash ^ static_cast<unsigned char>(byte)) * 1'099'511'628'211ULL;
    }
    return hash;
}

// One digester serves a whole run over the elements; the former kind does not use it.
class StateDigester {
public:
    explicit StateDigester(StateDigest kind) : m_kind(kind) {}

    std::uint64_t operator()(const Element& element) {
        return m_kind == StateDigest::former ? formerDigest(element) : m_digester.digest(ErasedObject::of(element));
    }

private:
    StateDigest m_kind;
    ObjectDigester m_digester;
};

}  // namespace

ElementStates getElementStates(const ADocument& doc, StateDigest kind) {
    StateDigester digest(kind);
    ElementStates states;
    for (const ElementId id : doc.getAllElementIds()) {
        if (const Element* element = doc.getElement(id); isDigested(element)) {
            // The hint saves a search when ids come in ascending order; in another order the
            // result is the same.
            states.emplace_hint(states.end(), id, digest(*element));
        }
    }
    return states;
}

// The kind must be the one that the given states were made with, or the map would mix digests that
// cannot be compared.
void updateElementStates(ElementStates& states, const ADocument& doc, const Arr<ElementId>& ids, StateDigest kind) {
    StateDigester digest(kind);
    for (const ElementId id : ids) {
        if (const Element* element = doc.getElement(id); isDigested(element)) {
            states[id] = digest(*element);
        } else {
            // An id that is deleted, temporary or not saved loses its entry, so the result agrees
            // with what getElementStates would leave out.
            states.erase(id);
        }
    }
}

}  // namespace brelm
