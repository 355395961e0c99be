#include "database/regeneration/RegenStep.h"

#include <cstdint>
#include <new>
#include <utility>

#include "database/ADocument.h"
#include "database/regeneration/DoNothingStep.h"
#include "database/regeneration/RegenStepRepository.h"

namespace brelm {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// Each step has a block of its own from the heap, so that the sanitizer checks every one that is freed.
constexpr bool kStepsShareRoom = false;
#else
constexpr bool kStepsShareRoom = true;
#endif

constexpr std::size_t kPieceBytes = std::size_t{1} << 16;
constexpr std::align_val_t kPieceAlignment{kPieceBytes};
/// The most that a step's class may ask of its address. A size is a multiple of the class's alignment, so that a step
/// whose size is not a multiple of this needs only the alignment of a pointer, which every step holds.
constexpr std::size_t kStepAlignment = alignof(std::max_align_t);
constexpr std::size_t kSmallStepAlignment = alignof(void*);
static_assert(kStepAlignment == 2 * kSmallStepAlignment);
/// A larger step has a block of its own.
constexpr std::size_t kLargestSharingStep = 1024;
/// Empty pieces kept for the next steps, beyond the one in use: 4 MB, which holds the steps of a large pass.
constexpr std::size_t kKeptPieces = 64;

/// The head of a piece, at its start: a step finds it by rounding its address down.
struct Piece {
    std::size_t steps;
};
constexpr std::size_t kFirstStepOffset = (sizeof(Piece) + kStepAlignment - 1) / kStepAlignment * kStepAlignment;

/// Plain data, so that the thread's copy needs no construction and reaching it costs no call. What it keeps when the
/// thread ends stays with the heap.
struct StepRoom {
    /// Where new steps go, from `used` on.
    Piece* current;
    std::size_t used;
    Piece* kept[kKeptPieces];
    std::size_t keptCount;
};

thread_local StepRoom t_room __attribute__((tls_model("initial-exec")));

Piece* pieceOf(void* step) {
    return reinterpret_cast<Piece*>(reinterpret_cast<std::uintptr_t>(step) & ~(kPieceBytes - 1));
}

/// Where a step of this size begins, from the room's first free byte: on 16 bytes only where its size may ask for them.
std::size_t placeOf(std::size_t used, std::size_t size) {
    const std::size_t alignment = size % kStepAlignment == 0 ? kStepAlignment : kSmallStepAlignment;
    return (used + alignment - 1) / alignment * alignment;
}

void freePiece(Piece* piece) {
    ::operator delete(piece, kPieceBytes, kPieceAlignment);
}

}  // namespace

void* RegenStep::operator new(std::size_t size) {
    if (!kStepsShareRoom || size > kLargestSharingStep) {
        return ::operator new(size);
    }
    StepRoom& room = t_room;
    if (!room.current || placeOf(room.used, size) + size > kPieceBytes) {
        if (!room.current || room.current->steps != 0) {
            // A full piece whose steps remain is kept by them, and comes back once the last of them goes.
            Piece* piece = room.keptCount != 0 ? room.kept[--room.keptCount]
                                               : static_cast<Piece*>(::operator new(kPieceBytes, kPieceAlignment));
            piece->steps = 0;
            room.current = piece;
        }
        room.used = kFirstStepOffset;
    }
    const std::size_t place = placeOf(room.used, size);
    void* step = reinterpret_cast<char*>(room.current) + place;
    room.used = place + size;
    ++room.current->steps;
    return step;
}

void RegenStep::operator delete(void* step, std::size_t size) noexcept {
    if (!kStepsShareRoom || size > kLargestSharingStep) {
        ::operator delete(step, size);
        return;
    }
    Piece* piece = pieceOf(step);
    StepRoom& room = t_room;
    if (--piece->steps != 0) {
        // Most steps that a pass is offered and does not take go before the next one comes: the next takes their
        // room.
        const std::size_t place = static_cast<std::size_t>(static_cast<char*>(step) - reinterpret_cast<char*>(piece));
        if (piece == room.current && place + size == room.used) {
            room.used = place;
        }
        return;
    }
    if (piece == room.current) {
        room.used = kFirstStepOffset;
    } else if (room.keptCount < kKeptPieces) {
        room.kept[room.keptCount++] = piece;
    } else {
        freePiece(piece);
    }
}

void RegenStep::releaseKeptRoom() {
    StepRoom& room = t_room;
    for (; room.keptCount > 0; --room.keptCount) {
        freePiece(room.kept[room.keptCount - 1]);
    }
    if (room.current && room.current->steps == 0) {
        freePiece(std::exchange(room.current, nullptr));
    }
}

void RegenStep::listParents(const ADocument& doc, Arr<Atom>& parents) const {
    // Asked for its parents, a step changes neither itself nor the document.
    (void)const_cast<RegenStep&>(*this).executeOrGetParents(const_cast<ADocument&>(doc), &parents);
}

const Arr<Atom>& RegenStep::getNonConstantRegeneratingAtoms(const ADocument& doc) {
    static const Arr<Atom> kNone;
    RegenStepRepository* pass = doc.getRegenStepRepository();
    return pass ? pass->getChangedAtoms() : kNone;
}

bool RegenStep::hasChanged(const ADocument& doc, const Atom& atom) {
    const RegenStepRepository* pass = doc.getRegenStepRepository();
    return pass && pass->hasChanged(atom);
}

bool RegenStepRepository::addStep(Owner<RegenStep> step) {
    const Atom atom = step->getAtom();
    return addStep(atom, [&step] { return std::move(step); });
}

bool RegenStepRepository::addSteps(RegenSteps steps) {
    bool anyTaken = false;
    for (Owner<RegenStep>& step : steps) {
        anyTaken |= addStep(std::move(step));
    }
    return anyTaken;
}

}  // namespace brelm
