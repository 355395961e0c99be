/*
 * Checks what a class gains by listing its fields in a table: saving, loading, cloning, swapping,
 * and the visiting and remapping of ids. `fullGirder` fills an object having many kinds of fields
 * with known ids, and the tests compare saved bytes, ids and shared pointers before and after each
 * operation. The later tests turn to runtime classes and hold `classCast` against the declared
 * lineage or against `dynamic_cast`. Classes declared at namespace scope are known from the start,
 * while those declared inside a test become known when control gets there, and several tests
 * depend on that difference.
 */
#include <gtest/gtest.h>

#include <array>
#include <new>

#include "foundation/Exceptions.h"
#include "foundation/InlineObjectArr.h"
#include "foundation/PersistentClass.h"
#include "foundation/SharedMap.h"
#include "foundation/SharedOwnerArr.h"
#include "foundation/SharedSet.h"
#include "host/foundation/ArchivedValue.h"

namespace brelm {
namespace {

// 200 lies above the range of a signed char, so saving is also tried with an enumerator that uses
// the top bit of its byte.
enum class Finish : unsigned char { Bare, Painted = 200 };

// Compares `support` before `length`, so a set of bearings is ordered by id and has to be sorted
// anew when its ids are remapped.
struct Bearing {
    ElementId support;
    double length = 0;
    auto operator<=>(const Bearing&) const = default;
};
const PersistentClass<Bearing> kBearingClass{"Bearing",
                                             {field("support", &Bearing::support), field("length", &Bearing::length)}};

/// Starts with a bearing of its own, which may be shared apart from it.
struct Haunch {
    Bearing seat;
    int count = 0;
};
const PersistentClass<Haunch> kHaunchClass{"Haunch", {field("seat", &Haunch::seat), field("count", &Haunch::count)}};

// Its two pointers may hold one address under two classes, which is how the sharing of objects is
// put to the test.
struct Seating {
    std::shared_ptr<const Bearing> seat;
    std::shared_ptr<const Haunch> haunch;
};
const PersistentClass<Seating> kSeatingClass{"Seating",
                                             {field("seat", &Seating::seat), field("haunch", &Seating::haunch)}};

struct Girder;

struct Fitting : AObject {
    virtual int holes() const = 0;
    ElementId material;
    // Left out of the field table. `Girder::rebind` points it at the new holder after a load, a
    // clone or a swap.
    const Girder* owner = nullptr;
};
const PersistentClass<Fitting, AObject> kFittingClass{"Fitting", {field("material", &Fitting::material)}};

struct Labelled {
    virtual ~Labelled() = default;
    AString label;
};

/// Its persistent base does not lie at its start, and its default constructor is private.
class Cleat : public Labelled, public Fitting {
public:
    explicit Cleat(int holes) : m_holes(holes) {}
    int holes() const override { return m_holes; }
    static const PersistentClass<Cleat, Fitting> kClass;

private:
    // The class object makes empty cleats through the private default constructor, so it needs
    // this friendship.
    friend class PersistentClass<Cleat, Fitting>;
    Cleat() = default;
    int m_holes = 0;
};
// The older name is the one used in files, and a class can be found by either name. `label`
// belongs to `Labelled`, which is not in the declared lineage, so it is listed here or it would be
// lost.
const PersistentClass<Cleat, Fitting> Cleat::kClass{
    "Cleat", OlderName{"Angle"}, Version{2}, {field("m_holes", &Cleat::m_holes), field("label", &Cleat::label)}};

struct Girder : AObject {
    // Runs after the fields have been put in place, since the fittings must point at the object
    // that holds them now. Each entry of `fittings` is dereferenced without a test, so it must not
    // be null.
    void rebind(Rebind cause) override {
        for (const Owner<Fitting>& fitting : fittings) {
            fitting->owner = this;
        }
        lastRebind = cause;
    }

    bool primary = false;
    Finish finish = Finish::Bare;
    std::uint64_t mask = 0;
    float camber = 0;
    AString mark;
    GUIDvalue guid;
    Arr<unsigned char> blob;
    Arr<bool> pins;
    // Not empty by default, so a load must replace these three values and not add to them.
    Arr<int> presets{1, 2, 3};
    std::optional<Bearing> prop;
    std::variant<std::monostate, int, ElementId> value;
    std::array<Bearing, 2> ends;
    // `fullGirder` fills the second place alone, which leaves a null owner inside a pair to be
    // saved and read.
    std::pair<int, Owner<Fitting>> numbered[2];
    Set<Bearing> bearings;
    Map<ElementId, OwnerArr<Fitting>> byNeighbour;
    OwnerArr<Fitting> fittings;
    SharedMap<ElementId, Owner<Fitting>> tracked;
    SharedIdSet watched;
    // `fullGirder` puts one cleat into this pointer and the next, seen once as its base and once
    // as itself. After loading, both must again hold one object.
    std::shared_ptr<const Fitting> standard;
    std::shared_ptr<const Cleat> standardCleat;
    std::shared_ptr<const Arr<double>> stations;
    // Listed as a foreign field, so visiting and remapping the ids pass it by, though it is saved
    // and loaded.
    ElementId linked;
    ADocument* document = nullptr;
    // Listed as unsaved: a load leaves it empty, but a clone copies it, a swap carries it over and
    // remapping changes its keys.
    std::unordered_map<ElementId, int> index;
    // Tells the tests which cause `rebind` was last given; it is not in the table.
    std::optional<Rebind> lastRebind;
};
const PersistentClass<Girder, AObject> kGirderClass{"Girder",
                                                    Version{1},
                                                    {
                                                        field("primary", &Girder::primary),
                                                        field("finish", &Girder::finish),
                                                        field("mask", &Girder::mask),
                                                        field("camber", &Girder::camber),
                                                        field("mark", &Girder::mark),
                                                        field("guid", &Girder::guid),
                                                        field("blob", &Girder::blob),
                                                        field("pins", &Girder::pins),
                                                        field("presets", &Girder::presets),
                                                        field("prop", &Girder::prop),
                                                        field("value", &Girder::value),
                                                        field("ends", &Girder::ends),
                                                        field("numbered", &Girder::numbered),
                                                        field("bearings", &Girder::bearings),
                                                        field("byNeighbour", &Girder::byNeighbour),
                                                        field("fittings", &Girder::fittings),
                                                        field("tracked", &Girder::tracked),
                                                        field("watched", &Girder::watched),
                                                        field("standard", &Girder::standard),
                                                        field("standardCleat", &Girder::standardCleat),
                                                        field("stations", &Girder::stations),
                                                        foreignField("linked", &Girder::linked),
                                                        field("document", &Girder::document),
                                                        unsavedField(&Girder::index),
                                                    }};

// Copies share the fittings until one of them asks to write. The two sets of ids are there to be
// filled alike but separately.
struct Rack : AObject {
    SharedOwnerArr<Fitting> fittings;
    SharedIdSet front;
    SharedIdSet back;
};
const PersistentClass<Rack, AObject> kRackClass{
    "Rack", {field("fittings", &Rack::fittings), field("front", &Rack::front), field("back", &Rack::back)}};

struct Pad final : Fitting {
    int holes() const override { return 0; }
    double thickness = 0;
};
const PersistentClass<Pad, Fitting> kPadClass{"Pad", {field("thickness", &Pad::thickness)}};

struct Shim final : Fitting {
    int holes() const override { return 1; }
};
const PersistentClass<Shim, Fitting> kShimClass{"Shim", {}};

// The array holds its objects by value and names the classes that it can take, `Pad` and `Shim`.
// Another kind of fitting is refused.
struct Tray : AObject {
    InlineObjectArr<Fitting, Pad, Shim> fittings;
};
const PersistentClass<Tray, AObject> kTrayClass{"Tray", {field("fittings", &Tray::fittings)}};

/// A rule for fittings. The first kind holds no state, so that all who follow it share its one object.
struct HoleRule : AObject {
    virtual int holesFor(int bolts) const = 0;
};
const PersistentClass<HoleRule, AObject> kHoleRuleClass{"HoleRule"};

struct OneHolePerBolt final : HoleRule {
    int holesFor(int bolts) const override { return bolts; }
    // The object that stands for the whole class. Loading a rule of this class through a plain
    // pointer answers with this address, so nobody has to own the result.
    static const OneHolePerBolt kOnly;
};
const OneHolePerBolt OneHolePerBolt::kOnly{};
const PersistentClass<OneHolePerBolt, HoleRule> kOneHolePerBoltClass{"OneHolePerBolt", OneHolePerBolt::kOnly};

struct HolesBySpacing final : HoleRule {
    int holesFor(int bolts) const override { return bolts * spacing; }
    // State of its own, so one object cannot stand for all and a plain pointer to such a rule
    // cannot be saved.
    int spacing = 2;
};
const PersistentClass<HolesBySpacing, HoleRule> kHolesBySpacingClass{"HolesBySpacing",
                                                                     {field("spacing", &HolesBySpacing::spacing)}};

/// Two holders of a rule under names of one length, so that the bytes of either read as the other once renamed.
struct FollowsRule : AObject {
    const HoleRule* rule = nullptr;
};
const PersistentClass<FollowsRule, AObject> kFollowsRuleClass{"FollowsRule", {field("rule", &FollowsRule::rule)}};
struct OwnsTheRule : AObject {
    Owner<HoleRule> rule;
};
const PersistentClass<OwnsTheRule, AObject> kOwnsTheRuleClass{"OwnsTheRule", {field("rule", &OwnsTheRule::rule)}};

// Both marks follow from the arguments: `cleat(3, 8)` has the label "L3" and the material 8.
// Without a material it gets -1, which a visit of the ids does not report.
Owner<Cleat> cleat(int holes, int material = -1) {
    auto made = std::make_unique<Cleat>(holes);
    made->material = ElementId(material);
    made->label = "L" + std::to_string(holes);
    return made;
}

/// Holds the ids 1 to 12, and 99 of a linked document.
Owner<Girder> fullGirder() {
    auto g = std::make_unique<Girder>();
    g->primary = true;
    g->finish = Finish::Painted;
    g->mask = ~std::uint64_t{0};
    g->camber = -0.25f;
    g->mark = "Träger";
    g->guid = GUIDvalue("A471337B-8780-4BD7-ADAE-BED270034F3A");
    g->blob = {0, 255};
    g->pins = {true, false};
    g->presets = {-70000};
    g->prop = Bearing{ElementId(1), 0.5};
    g->value = ElementId(2);
    // The second end has a negative id. A visit does not report it and remapping leaves it as it
    // is, so it is missing from the ids 1 to 12.
    g->ends = {Bearing{ElementId(3), 1}, Bearing{ElementId(-2001320), 2}};
    g->numbered[1] = {7, cleat(1, 4)};
    g->bearings = {{ElementId(5), 1}, {ElementId(6), 2}};
    // This cleat keeps the material -1, so the neighbour's key is the one id added here.
    g->byNeighbour[ElementId(7)].push_back(cleat(2));
    g->fittings.push_back(cleat(3, 8));
    g->tracked.insert(ElementId(9), cleat(4, 10));
    g->watched = {ElementId(11)};
    // Assigns from right to left: the new cleat goes to the pointer of its own class first, and
    // the base pointer then shares it.
    g->standard = g->standardCleat = cleat(5, 12);
    // Parentheses make this two values of 1.5 and not a list of the values 2 and 1.5.
    g->stations = std::make_shared<Arr<double>>(2, 1.5);
    g->linked = ElementId(99);
    g->index[ElementId(1)] = 1;
    return g;
}

// Casts to a reference, so an object of another class throws `std::bad_cast` and does not come
// back as a null owner.
Owner<Girder> reloaded(const Girder& girder) {
    return Owner<Girder>(&dynamic_cast<Girder&>(*loadObject(saveObject(girder)).release()));
}

IdSet idsIn(const Girder& girder) {
    IdSet ids;
    forEachId(girder, [&](ElementId id) { ids.insert(id); });
    return ids;
}

// Equal bytes alone would not show a field that both saves leave out, so the fields are compared
// with the original as well.
TEST(FieldTable, EveryKindOfFieldSurvivesSavingAndLoading) {
    const Owner<Girder> original = fullGirder();
    const Owner<Girder> g = reloaded(*original);

    EXPECT_EQ(saveObject(*g), saveObject(*original));
    EXPECT_EQ(std::tie(g->primary, g->finish, g->mask, g->camber, g->mark, g->guid, g->blob, g->pins, g->presets),
              std::tie(original->primary, original->finish, original->mask, original->camber, original->mark,
                       original->guid, original->blob, original->pins, original->presets));
    EXPECT_EQ(std::tie(g->prop, g->value, g->ends, g->bearings, g->watched, *g->stations, g->linked),
              std::tie(original->prop, original->value, original->ends, original->bearings, original->watched,
                       *original->stations, original->linked));
    EXPECT_EQ(g->numbered[0].second, nullptr);
    EXPECT_EQ(dynamic_cast<Cleat&>(*g->numbered[1].second).label, "L1");
    EXPECT_EQ(g->tracked.at(ElementId(9))->holes(), 4);
    EXPECT_EQ(g->standard, g->standardCleat) << "what was shared is shared again";
    EXPECT_EQ(g->fittings.at(0)->owner, g.get());
    EXPECT_EQ(g->lastRebind, Rebind::Loaded);
    EXPECT_TRUE(g->index.empty());
}

// What a girder owns is copied, and what is immutable stays shared. The saved bytes of the
// original serve as the witness that no later write to the copy gets through to it.
TEST(FieldTable, ACloneOwnsItsObjectsAndSharesWhatIsImmutable) {
    const Owner<Girder> original = fullGirder();
    const AString before = saveObject(*original);
    const Owner<Girder> copy = cloneObject(*original);

    EXPECT_EQ(saveObject(*copy), before);
    EXPECT_EQ(copy->index, original->index);
    EXPECT_EQ(copy->standard, original->standard);
    EXPECT_TRUE(copy->tracked.isSameAs(original->tracked));
    EXPECT_EQ(copy->fittings[0]->owner, copy.get());

    copy->fittings[0]->material = copy->byNeighbour.begin()->second[0]->material = ElementId(50);
    // The map still shares its structure with the original here, so asking for an entry to write
    // must part the two before the new material is set.
    copy->tracked[ElementId(9)]->material = ElementId(50);
    EXPECT_EQ(saveObject(*original), before);
}

TEST(FieldTable, SwappingRestoresAStateInPlace) {
    const Owner<Girder> live = fullGirder();
    // A girder with default values, so the swap leaves `live` empty and puts the full state here.
    Girder snapshot;
    const AString full = saveObject(*live);
    const AString empty = saveObject(snapshot);

    swapFields(*live, snapshot);
    EXPECT_EQ(saveObject(*live), empty);
    EXPECT_EQ(saveObject(snapshot), full);
    // The fittings changed holders, so `rebind` must also have run on the snapshot and not just on
    // the live object.
    EXPECT_EQ(snapshot.fittings[0]->owner, &snapshot);
    EXPECT_EQ(snapshot.index.size(), 1u);
    EXPECT_EQ(live->lastRebind, Rebind::Restored);
    // Both are passed as `AObject`, so the types agree at compile time and the mismatch of girder
    // and cleat has to be found at run time.
    EXPECT_THROW(swapFields<AObject>(snapshot, *cleat(1)), InternalException);
}

TEST(FieldTable, RemappingReachesEveryIdOfTheDocumentAndLeavesTheOriginalAlone) {
    const Owner<Girder> original = fullGirder();
    const Owner<Girder> copy = cloneObject(*original);
    // Subtracting from 1000 gives new ids and also turns their order round, which is what an
    // ordered set or map finds hard.
    remapIds(*copy, [](ElementId id) { return ElementId(1000 - id.value()); });

    IdSet before;
    IdSet after;
    for (int id = 1; id <= 12; ++id) {
        before.emplace(id);
        after.emplace(1000 - id);
    }
    EXPECT_EQ(idsIn(*original), before);
    EXPECT_EQ(idsIn(*copy), after);
    // The bearings 5 and 6 become 995 and 994, so the one of length 2 now comes first.
    EXPECT_EQ(copy->bearings.begin()->length, 2) << "the set is in its new order";
    EXPECT_EQ(copy->ends[1].support, ElementId(-2001320));
    EXPECT_EQ(copy->linked, ElementId(99));
    // An array of numbers holds no ids, so remapping has no reason to give the copy its own.
    EXPECT_EQ(copy->stations, original->stations);
    EXPECT_TRUE(copy->index.contains(ElementId(999)));
}

// Cloning the rack shares its fittings. `getForWrite` makes a copy while another array still holds
// the object, so a write stays within one rack.
TEST(FieldTable, ASharedArrayOfObjectsCopiesAnObjectOnlyWhenOneOfItsCopiesChangesIt) {
    Rack rack;
    rack.fittings.push_back(cleat(1, 3));
    rack.fittings.push_back(nullptr);
    rack.fittings.push_back(cleat(2));
    const Owner<Rack> copy = cloneObject(rack);
    EXPECT_EQ(copy->fittings.get(0), rack.fittings.get(0));
    Fitting* changed = rack.fittings.getForWrite(0);
    ASSERT_NE(changed, copy->fittings.get(0));
    changed->material = ElementId(5);
    EXPECT_EQ(copy->fittings.get(0)->material, ElementId(3));
    // The first call already gave the rack its own object, so the second must hand out the same
    // address and not copy again.
    EXPECT_EQ(rack.fittings.getForWrite(0), changed) << "it is no copy's any more";
    EXPECT_EQ(copy->fittings.get(2), rack.fittings.get(2));
    // An empty entry has nothing to copy, and asking to write to it answers null.
    EXPECT_EQ(rack.fittings.getForWrite(1), nullptr);

    // Saved and read, the empty entry is empty again.
    const Owner<AObject> loaded = loadObject(saveObject(*copy));
    const auto& read = dynamic_cast<const Rack&>(*loaded);
    ASSERT_EQ(read.fittings.size(), 3u);
    EXPECT_EQ(read.fittings.get(0)->material, ElementId(3));
    EXPECT_EQ(read.fittings.get(1), nullptr);
    EXPECT_EQ(read.fittings.get(2)->holes(), 2);

    // Only the object whose ids change is copied.
    remapIds(*copy, [](ElementId id) { return id == ElementId(3) ? ElementId(30) : id; });
    EXPECT_EQ(copy->fittings.get(0)->material, ElementId(30));
    // The second cleat keeps its material, so it must still be the very object that the first rack
    // holds.
    EXPECT_EQ(copy->fittings.get(2), rack.fittings.get(2));

    // Growing adds empty entries. Shrinking to one later drops the rest, and the clone, which
    // shared the structure, must still have its three.
    rack.fittings.resize(5);
    EXPECT_EQ(rack.fittings.size(), 5u);
    EXPECT_EQ(rack.fittings.get(4), nullptr);
    rack.fittings.set(4, cleat(6));
    rack.fittings.reset(0);
    rack.fittings.resize(1);
    EXPECT_EQ(rack.fittings.size(), 1u);
    EXPECT_EQ(rack.fittings.get(0), nullptr);
    EXPECT_EQ(copy->fittings.size(), 3u);
}

// The copy holds its own objects from the start, unlike the shared array above, so a write to the
// first tray is not seen in it even without a copy at that moment.
TEST(FieldTable, AnArrayOfObjectsByValueIsCopiedDeepAndReadBackWithItsEmptyEntries) {
    Tray tray;
    auto pad = std::make_unique<Pad>();
    pad->material = ElementId(3);
    pad->thickness = 0.5;
    tray.fittings.push_back(std::move(pad));
    tray.fittings.push_back(nullptr);
    tray.fittings.push_back(std::make_unique<Shim>());
    // A cleat is a `Fitting`, so this compiles, but it is neither a `Pad` nor a `Shim`. The
    // refusal must leave no entry behind, as the size below shows.
    EXPECT_THROW(tray.fittings.push_back(cleat(2)), InternalException);
    ASSERT_EQ(tray.fittings.size(), 3u);

    const Owner<Tray> copy = cloneObject(tray);
    ASSERT_NE(copy->fittings.get(0), tray.fittings.get(0));
    tray.fittings.getForWrite(0)->material = ElementId(5);
    EXPECT_EQ(copy->fittings.get(0)->material, ElementId(3));
    EXPECT_EQ(dynamic_cast<const Pad&>(*copy->fittings.get(0)).thickness, 0.5);

    const Owner<AObject> loaded = loadObject(saveObject(*copy));
    const auto& read = dynamic_cast<const Tray&>(*loaded);
    ASSERT_EQ(read.fittings.size(), 3u);
    EXPECT_EQ(read.fittings.get(0)->material, ElementId(3));
    EXPECT_EQ(read.fittings.get(1), nullptr);
    EXPECT_EQ(read.fittings.get(2)->holes(), 1);
    EXPECT_EQ(saveObject(read), saveObject(*copy));

    remapIds(*copy, [](ElementId id) { return id == ElementId(3) ? ElementId(30) : id; });
    EXPECT_EQ(copy->fittings.get(0)->material, ElementId(30));
    // The predicate gets null for an empty entry and so tests the pointer first. The pad alone has
    // no holes; once it is gone, the empty entry is at 0 and the shim at 1.
    EXPECT_EQ(copy->fittings.eraseIf([](const Fitting* fitting) { return fitting && fitting->holes() == 0; }), 1u);
    EXPECT_EQ(copy->fittings.get(0), nullptr);
    EXPECT_EQ(copy->fittings.get(1)->holes(), 1);
}

// Two sets filled separately have equal contents but separate structure. Loading notices that they
// are equal and lets them share it.
TEST(FieldTable, EqualSetsOfIdsReadFromOneFileShareTheirStructure) {
    Rack rack;
    rack.front = {ElementId(1), ElementId(2), ElementId(3)};
    rack.back = {ElementId(1), ElementId(2), ElementId(3)};
    ASSERT_FALSE(rack.front.isSameAs(rack.back));
    const Owner<AObject> loaded = loadObject(saveObject(rack));
    const auto& read = dynamic_cast<const Rack&>(*loaded);
    EXPECT_TRUE(read.front.isSameAs(read.back));
    EXPECT_EQ(read.front, rack.front);

    // With 3 gone from one set, the two differ and must not share, and each must read back as it
    // was.
    rack.back.erase(ElementId(3));
    const Owner<AObject> other = loadObject(saveObject(rack));
    EXPECT_FALSE(dynamic_cast<const Rack&>(*other).front.isSameAs(dynamic_cast<const Rack&>(*other).back));
    EXPECT_EQ(dynamic_cast<const Rack&>(*other).back, rack.back);
}

// Each shortened copy has to be refused. A copy with one byte changed may still read as an object,
// so either outcome is accepted there, but an exception that is no `FileException` gets past the
// handler and fails the test.
TEST(FieldTable, DamagedBytesAreRefusedOrReadButNeverTrusted) {
    const AString bytes = saveObject(*fullGirder());
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        EXPECT_THROW(loadObject(std::string_view(bytes).substr(0, length)), CorruptDataException) << length;
    }
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        for (const int damage : {0, 1, 9, 10, 11, 127, 255}) {
            AString damaged = bytes;
            damaged[at] = static_cast<char>(damage);
            try {
                loadObject(damaged);
            } catch (const FileException&) {
            }
        }
    }
}

TEST(FieldTable, TheOneObjectOfAClassWithoutStateIsSharedAndFiledAsAnObjectOfItsOwnWas) {
    FollowsRule follower;
    follower.rule = &OneHolePerBolt::kOnly;
    EXPECT_EQ(cloneObject(follower)->rule, &OneHolePerBolt::kOnly);
    const AString bytes = saveObject(follower);
    // The loaded follower dies at the end of this statement. The rule does not, as it is `kOnly`
    // and belongs to no holder.
    EXPECT_EQ(dynamic_cast<const FollowsRule&>(*loadObject(bytes)).rule, &OneHolePerBolt::kOnly);
    follower.rule = nullptr;
    EXPECT_EQ(dynamic_cast<const FollowsRule&>(*loadObject(saveObject(follower))).rule, nullptr);

    // A file holds the rule as it held one that its holder owned, so each reads the other's.
    const auto asFollower = [](const OwnsTheRule& owner) {
        // Writes one class name over the other inside the saved bytes. Both have eleven letters,
        // so no length changes and no other byte moves.
        AString owned = saveObject(owner);
        const std::size_t name = owned.find("OwnsTheRule");
        return owned.replace(name, std::strlen("FollowsRule"), "FollowsRule");
    };
    OwnsTheRule owner;
    owner.rule = std::make_unique<OneHolePerBolt>();
    EXPECT_EQ(asFollower(owner), bytes);

    // Only the one object of a class without state is held so.
    owner.rule = std::make_unique<HolesBySpacing>();
    // The bytes name a class that has no single object of its own, and a plain pointer could not
    // own one made for it.
    EXPECT_THROW(loadObject(asFollower(owner)), CorruptDataException);
    // Of the right class, but not the object that was declared for it. Its address is what rules
    // it out, while `spaced` is ruled out by its class.
    const OneHolePerBolt another;
    const HolesBySpacing spaced;
    // The list names its type because the two pointers differ in theirs, and one type could not be
    // deduced from them.
    for (const HoleRule* rule : std::initializer_list<const HoleRule*>{&another, &spaced}) {
        follower.rule = rule;
        EXPECT_THROW(saveObject(follower), InternalException);
    }
}

// A shared object is known by its address and its class together: an object of another class at the same address,
// whether it holds the first at its start or took the room of one freed since, is another object.
TEST(FieldTable, AnObjectOfAnotherClassAtTheAddressOfASharedOneIsAnotherObject) {
    const auto haunch = std::make_shared<const Haunch>(Haunch{{ElementId(3), 1.5}, 4});
    // This pointer shares ownership with `haunch` but points at its first member, so both fields
    // hold one address under two types.
    const Seating held{std::shared_ptr<const Bearing>(haunch, &haunch->seat), haunch};
    ASSERT_EQ(static_cast<const void*>(held.seat.get()), static_cast<const void*>(held.haunch.get()));
    const Seating read = readBack<Seating>(archived(held));
    EXPECT_EQ(*read.seat, (Bearing{ElementId(3), 1.5}));
    EXPECT_EQ(read.haunch->seat, (Bearing{ElementId(3), 1.5}));
    EXPECT_EQ(read.haunch->count, 4);

    // A digester outlives the objects that it met, as it goes from one element to the next.
    alignas(Haunch) unsigned char room[sizeof(Haunch)];
    // One digester sees both objects, so whatever it keeps about the first is still there when the
    // second takes the same address.
    ObjectDigester digester;
    {
        // Builds the bearing in `room` by placement new. The deleter calls the destructor and
        // frees nothing, as the room is on the stack, and it has run by the end of the block.
        const Seating first{std::shared_ptr<const Bearing>(new (room) Bearing{ElementId(5), 2},
                                                           [](const Bearing* gone) { gone->~Bearing(); }),
                            nullptr};
        digester.digest(ErasedObject::embedded(first));
    }
    const Seating second{nullptr, std::shared_ptr<const Haunch>(new (room) Haunch{{ElementId(5), 2}, 1},
                                                                [](const Haunch* gone) { gone->~Haunch(); })};
    // A fresh digester cannot have met anything at this address, so its answer is the measure for
    // the used one.
    EXPECT_EQ(digester.digest(ErasedObject::embedded(second)), ObjectDigester().digest(ErasedObject::embedded(second)));
}

TEST(RuntimeClass, IsFoundByTypeAndByEitherName) {
    const ARuntimeClass& cleatClass = cleat(1)->getRuntimeClass();
    EXPECT_EQ(ARuntimeClass::find("Cleat"), &cleatClass);
    EXPECT_EQ(ARuntimeClass::find("Angle"), &cleatClass);
    // The class goes by "Cleat" in the program, but its files keep the older name.
    EXPECT_EQ(cleatClass.persistentName(), "Angle");
    EXPECT_TRUE(cleatClass.isKindOf<AObject>());
    EXPECT_FALSE(cleatClass.isKindOf<Girder>());
    EXPECT_TRUE(cleatClass.createObject()->isKindOf(Cleat::kClass));
    // `Fitting` is abstract, so its class has no way to make an object and answers null.
    EXPECT_EQ(ARuntimeClass::of<Fitting>().createObject(), nullptr);
}

TEST(RuntimeClass, ACastIsAnsweredByTheDeclarationsOrElseByTheClassesThemselves) {
    // Left undeclared, so the field tables know nothing of it and casts have to ask the language.
    struct Haunched : Girder {};
    const Owner<Cleat> made = cleat(1);
    const AObject* const fitting = static_cast<const Fitting*>(made.get());
    const Haunched haunched;
    const AObject* const girder = &haunched;
    const AObject* const none = nullptr;

    // Cleat's persistent base does not lie at its start, so a cast must move the pointer.
    EXPECT_EQ(classCast<const Cleat*>(fitting), made.get());
    EXPECT_EQ(classCast<const Fitting*>(fitting), fitting);
    EXPECT_EQ(classCast<const Girder*>(fitting), nullptr);
    // `Labelled` is no declared class, so this cast goes across to a base outside the lineage.
    EXPECT_EQ(classCast<const Labelled*>(fitting), made.get());
    EXPECT_EQ(classCast<const Cleat*>(none), nullptr);
    // The declarations do not know an undeclared class, nor its bases.
    EXPECT_EQ(ARuntimeClass::of<Haunched>().isDeclaredKindOf(kGirderClass), std::nullopt);
    EXPECT_EQ(classCast<const Haunched*>(girder), &haunched);
    EXPECT_EQ(classCast<const Girder*>(girder), &haunched);
    EXPECT_EQ(classCast<const Fitting*>(girder), nullptr);
    EXPECT_EQ(ARuntimeClass::of<Cleat>().isDeclaredKindOf(kFittingClass), true);
    // Kinship runs one way, so a base is no kind of the class that derives from it.
    EXPECT_EQ(ARuntimeClass::of<Fitting>().isDeclaredKindOf(Cleat::kClass), false);
}

TEST(RuntimeClass, AClassDeclaredAfterItsFirstCastsIsAnsweredByItsDeclarationFromThen) {
    struct Tapered : Girder {};
    struct Stiffened : Tapered {};
    const Stiffened stiffened;
    const AObject* const girder = &stiffened;
    // Taken before either class is declared and used to the end, so a later declaration has to
    // take effect in these same class objects.
    const ARuntimeClass& tapered = ARuntimeClass::of<Tapered>();
    const ARuntimeClass& stiffenedClass = ARuntimeClass::of<Stiffened>();

    EXPECT_EQ(stiffenedClass.isDeclaredKindOf(kGirderClass), std::nullopt);
    // These casts come before the declarations, so an answer kept from them must not stand in the
    // way of the later ones.
    EXPECT_EQ(classCast<const Tapered*>(girder), &stiffened);
    EXPECT_EQ(classCast<const Fitting*>(girder), nullptr);

    // A static local is built when control reaches it, so the class is undeclared up to here and
    // declared from here on.
    static const PersistentClass<Tapered, Girder> kTaperedClass{"TaperedGirder"};
    EXPECT_EQ(tapered.isDeclaredKindOf(kGirderClass), true);
    // Its own class is not declared yet, so the object's lineage still cannot tell.
    EXPECT_EQ(stiffenedClass.isDeclaredKindOf(tapered), std::nullopt);
    EXPECT_EQ(classCast<const Tapered*>(girder), &stiffened);

    static const PersistentClass<Stiffened, Tapered> kStiffenedClass{"StiffenedGirder"};
    const ARuntimeClass& object = ARuntimeClass::of<AObject>();
    const ARuntimeClass& cleatClass = Cleat::kClass;
    const ARuntimeClass& fittingClass = kFittingClass;
    const ARuntimeClass& girderClass = kGirderClass;
    // Covers a class with itself, with its bases, with classes derived from it and with those of
    // another branch. `isKind` is the answer for `from` being a kind of `to`.
    const struct {
        const ARuntimeClass& from;
        const ARuntimeClass& to;
        bool isKind;
    } kCases[] = {
        {stiffenedClass, stiffenedClass, true}, {stiffenedClass, tapered, true},
        {stiffenedClass, girderClass, true},    {stiffenedClass, object, true},
        {tapered, stiffenedClass, false},       {girderClass, stiffenedClass, false},
        {object, stiffenedClass, false},        {stiffenedClass, fittingClass, false},
        {stiffenedClass, cleatClass, false},    {cleatClass, tapered, false},
    };
    for (const auto& [from, to, isKind] : kCases) {
        EXPECT_EQ(from.isDeclaredKindOf(to), isKind) << from.name() << " of " << to.name();
        EXPECT_EQ(from.isKindOf(to), isKind) << from.name() << " of " << to.name();
    }
    EXPECT_EQ(classCast<const Stiffened*>(girder), &stiffened);
    EXPECT_EQ(classCast<const Tapered*>(girder), &stiffened);
    EXPECT_EQ(classCast<const Cleat*>(girder), nullptr);
}

/// A lineage of ten classes below `AObject`, longer than a class keeps at hand for casts.
template <int N>
struct Floor;
// Gives `Floor<N>` its base one step down: `Floor<2>` derives from `Floor<1>`, and that from
// `Floor<0>`.
template <int N>
struct FloorBase {
    using type = Floor<N - 1>;
};
// Ends the chain at `AObject`. Otherwise `Floor<0>` would ask for a floor below it, and so on
// without end.
template <>
struct FloorBase<0> {
    using type = AObject;
};
template <int N>
struct Floor : FloorBase<N>::type {};

// The place of a name is the number of its floor, and the length of this array decides how many
// floors are declared.
constexpr std::array kFloorNames = {"Floor0", "Floor1", "Floor2", "Floor3", "Floor4",
                                    "Floor5", "Floor6", "Floor7", "Floor8", "Floor9"};

template <int N>
const ARuntimeClass& declaredFloor() {
    // A separate static for each `N`, so asking for a floor again does not declare it a second
    // time.
    static const PersistentClass<Floor<N>, typename FloorBase<N>::type> kClass{kFloorNames[N]};
    return kClass;
}

template <int... N>
Arr<const ARuntimeClass*> declareFloors(std::integer_sequence<int, N...>) {
    // The items of a braced list are evaluated from left to right, so each floor is declared after
    // the one that it derives from.
    return {&declaredFloor<N>()...};
}

TEST(RuntimeClass, ALineageLongerThanACastReadsAtOnceIsAnsweredAsTruly) {
    const Arr<const ARuntimeClass*> floors = declareFloors(std::make_integer_sequence<int, kFloorNames.size()>());
    for (std::size_t from = 0; from < floors.size(); ++from) {
        EXPECT_EQ(floors[from]->isDeclaredKindOf(ARuntimeClass::of<AObject>()), true) << from;
        // Floors derive downwards, so floor 7 is a kind of floors 0 to 7 and of neither 8 nor 9.
        for (std::size_t to = 0; to < floors.size(); ++to) {
            EXPECT_EQ(floors[from]->isDeclaredKindOf(*floors[to]), from >= to) << from << " of " << to;
            EXPECT_EQ(floors[from]->isKindOf(*floors[to]), from >= to) << from << " of " << to;
        }
    }
    const Floor<9> top;
    const AObject* const object = &top;
    EXPECT_EQ(classCast<const Floor<2>*>(object), &top);
    EXPECT_EQ(classCast<const Floor<8>*>(object), &top);
    const Floor<3> low;
    EXPECT_EQ(classCast<const Floor<8>*>(static_cast<const AObject*>(&low)), nullptr);
}

/// More classes than a cast keeps answers for, half of them with the interface.
template <int N>
struct Plate : Fitting, std::conditional_t<N % 2 == 0, Labelled, Bearing> {
    int holes() const override { return N; }
};

// The fold runs in the order of `N`, so the plate at each place is of the class whose `holes()`
// gives that place.
template <int... N>
Arr<Owner<Fitting>> makePlates(std::integer_sequence<int, N...>) {
    Arr<Owner<Fitting>> plates;
    (plates.push_back(std::make_unique<Plate<N>>()), ...);
    return plates;
}

TEST(RuntimeClass, ACastAcrossToAnInterfaceIsTheLanguagesAnswerForEveryClassEachTime) {
    const Arr<Owner<Fitting>> plates = makePlates(std::make_integer_sequence<int, 40>());
    // Twice round, the second after the other classes have had their turn.
    for (int round = 0; round < 2; ++round) {
        for (const Owner<Fitting>& plate : plates) {
            const Labelled* labelled = classCast<const Labelled*>(plate.get());
            EXPECT_EQ(labelled, dynamic_cast<const Labelled*>(plate.get())) << plate->holes();
            // Plates with an even number have `Labelled` as their second base and the others have
            // `Bearing`, so the right answer changes from one plate to the next.
            EXPECT_EQ(labelled != nullptr, plate->holes() % 2 == 0) << plate->holes();
            if (labelled) {
                // Goes back from the interface to the element's class, which must give the pointer
                // that the loop began with.
                EXPECT_EQ(classCast<const Fitting*>(labelled), plate.get());
                EXPECT_EQ(classCast<const Cleat*>(labelled), nullptr);
            }
        }
    }
}

TEST(RuntimeClass, ACastFromEachOfTwoPartsOfOneClassFindsThePartThatHoldsIt) {
    struct Tagged : Labelled {};
    struct Left : Tagged {};
    struct Right : Tagged {};
    struct Both : Left, Right {};
    const Both both;
    // Goes by way of `Left`, because `Both` has two `Tagged` parts and a direct conversion would
    // be ambiguous.
    const Tagged& left = static_cast<const Left&>(both);
    const Tagged& right = static_cast<const Right&>(both);
    // This pointer and the next have the same type and lie in the same object, yet they need
    // different answers. An answer kept for the class of the object alone would be wrong for one
    // of them.
    const Labelled* const fromLeft = &left;
    const Labelled* const fromRight = &right;
    for (int round = 0; round < 2; ++round) {
        // Both has two Tagged parts, so each finds the one that holds it.
        EXPECT_EQ(classCast<const Tagged*>(fromLeft), &left);
        EXPECT_EQ(classCast<const Tagged*>(fromRight), &right);
        // And each finds the whole object and its one Right.
        EXPECT_EQ(classCast<const Both*>(fromLeft), &both);
        EXPECT_EQ(classCast<const Both*>(fromRight), &both);
        EXPECT_EQ(classCast<const Right*>(fromLeft), static_cast<const Right*>(&both));
        EXPECT_EQ(classCast<const Right*>(fromRight), static_cast<const Right*>(&both));
    }
}

TEST(RuntimeClass, ACastThroughSharedOrAmbiguousPartsIsTheLanguagesAnswer) {
    // One Labelled, reached by two paths.
    struct ViaLeft : virtual Labelled {};
    // Virtual inheritance, here and in `ViaLeft`, gives `Diamond` a single `Labelled` part instead
    // of two.
    struct ViaRight : virtual Labelled {};
    struct Diamond : Fitting, ViaLeft, ViaRight {
        int holes() const override { return 1; }
    };
    // Adds nothing, but is a class of its own. Casts must find it as a `Diamond` and must not take
    // a `Diamond` for it.
    struct Deeper : Diamond {};
    // Two Labelleds, one in each Tagged, so that a cast to either from elsewhere is ambiguous.
    struct Tagged : Labelled {};
    struct Left : Tagged {};
    struct Right : Tagged {};
    struct Twice : Fitting, Left, Right {
        int holes() const override { return 2; }
    };
    const Diamond diamond;
    const Deeper deeper;
    const Twice twice;
    const Labelled& shared = diamond;
    const Labelled& deeperShared = deeper;
    const Labelled& leftLabel = static_cast<const Left&>(twice);
    const Labelled& rightLabel = static_cast<const Right&>(twice);
    // The second round repeats every cast, now that the first has left behind whatever answers are
    // kept.
    for (int round = 0; round < 2; ++round) {
        // Across from the element's class, one after the other through the same pair of static classes.
        for (const Fitting* fitting : {static_cast<const Fitting*>(&diamond), static_cast<const Fitting*>(&twice),
                                       static_cast<const Fitting*>(&deeper)}) {
            // All three objects pass through here with the same static types, so the answers have
            // to be told apart by the object's own class.
            EXPECT_EQ(classCast<const Labelled*>(fitting), dynamic_cast<const Labelled*>(fitting));
            EXPECT_EQ(classCast<const Tagged*>(fitting), dynamic_cast<const Tagged*>(fitting));
            EXPECT_EQ(classCast<const Left*>(fitting), dynamic_cast<const Left*>(fitting));
        }
        EXPECT_EQ(classCast<const Labelled*>(static_cast<const Fitting*>(&diamond)), &shared);
        EXPECT_EQ(classCast<const Labelled*>(static_cast<const Fitting*>(&deeper)), &deeperShared);
        // Null although the object has the part, because it has it twice and neither is preferred.
        EXPECT_EQ(classCast<const Labelled*>(static_cast<const Fitting*>(&twice)), nullptr);
        EXPECT_EQ(classCast<const Tagged*>(static_cast<const Fitting*>(&twice)), nullptr);
        // There are two `Tagged` parts but one `Left`, so this cast has a single answer where the
        // one above has none.
        EXPECT_EQ(classCast<const Left*>(static_cast<const Fitting*>(&twice)), static_cast<const Left*>(&twice));
        // Down and across from the shared part, which no static cast can leave.
        EXPECT_EQ(classCast<const Fitting*>(&shared), static_cast<const Fitting*>(&diamond));
        EXPECT_EQ(classCast<const ViaRight*>(&shared), static_cast<const ViaRight*>(&diamond));
        EXPECT_EQ(classCast<const Diamond*>(&deeperShared), static_cast<const Diamond*>(&deeper));
        // `shared` lies in a plain `Diamond`. The cast of `deeper` from the same static types
        // succeeds in being a `Deeper`'s part, so the two must not be mixed up.
        EXPECT_EQ(classCast<const Deeper*>(&shared), nullptr);
        EXPECT_EQ(classCast<const ViaRight*>(static_cast<const ViaLeft*>(&diamond)), &diamond);
        // From either copy of Labelled, to the one whole object and to its own Tagged.
        EXPECT_EQ(classCast<const Fitting*>(&leftLabel), static_cast<const Fitting*>(&twice));
        EXPECT_EQ(classCast<const Fitting*>(&rightLabel), static_cast<const Fitting*>(&twice));
        // A cast to `Tagged` from outside is ambiguous, but this label lies inside one of the two
        // parts, and the language then answers with the part around it.
        EXPECT_EQ(classCast<const Tagged*>(&rightLabel), static_cast<const Tagged*>(static_cast<const Right*>(&twice)));
        EXPECT_EQ(classCast<const Diamond*>(&rightLabel), nullptr);
    }
    // Null stays null, and a cast keeps a pointer that may write.
    EXPECT_EQ(classCast<const Labelled*>(static_cast<const Fitting*>(nullptr)), nullptr);
    EXPECT_EQ(classCast<const Fitting*>(static_cast<const Labelled*>(nullptr)), nullptr);
    // Not const, as the label is written through the cast pointer and then read from the object
    // itself.
    Diamond writable;
    Fitting* asFitting = &writable;
    Labelled* label = classCast<Labelled*>(asFitting);
    ASSERT_EQ(label, static_cast<Labelled*>(&writable));
    label->label = "D1";
    EXPECT_EQ(writable.label, "D1");
}

/// Casts itself to the class that is made around it, while it is made and while it is unmade.
struct Core : virtual Labelled {
    // Records in the constructor, where the object is no more than a `Core`, even if an `Assembly`
    // is being made around it.
    explicit Core(Arr<const Fitting*>& seen) : m_seen(seen) { record(); }
    ~Core() override { record(); }
    void record() const {
        const Labelled* self = this;
        // Goes through a `Labelled` pointer. During construction and destruction the language
        // takes the object for a `Core`, so both casts must give null.
        EXPECT_EQ(classCast<const Fitting*>(self), dynamic_cast<const Fitting*>(self));
        m_seen.push_back(classCast<const Fitting*>(self));
    }
    // Belongs to the test and must outlive the object, whose destructor still adds to it.
    Arr<const Fitting*>& m_seen;
};
struct Assembly : Core, Fitting {
    // `Core` stands before `Fitting` among the bases, so it is made before the `Fitting` part and
    // unmade after it.
    explicit Assembly(Arr<const Fitting*>& seen) : Core(seen) {}
    int holes() const override { return 3; }
};

TEST(RuntimeClass, ACastOfAnObjectBeingMadeOrUnmadeIsTheLanguagesAnswerAfterTheWholeObjectWasCast) {
    Arr<const Fitting*> seen;
    for (int round = 0; round < 2; ++round) {
        {
            const Assembly first(seen);
            // The whole object is a Fitting, but while Core was made it was a Core alone.
            const Labelled& whole = first;
            EXPECT_EQ(classCast<const Fitting*>(&whole), static_cast<const Fitting*>(&first));
            // Made after a whole `Assembly` was cast with success, so an answer kept from that
            // cast must not be given while this one's `Core` is under construction.
            const Assembly second(seen);
            EXPECT_EQ(classCast<const Fitting*>(static_cast<const Labelled*>(&second)),
                      static_cast<const Fitting*>(&second));
        }
        const Core alone(seen);
        EXPECT_EQ(classCast<const Fitting*>(static_cast<const Labelled*>(&alone)), nullptr);
    }
    // Each round: two made and unmade within the whole object, and one made and unmade alone.
    ASSERT_EQ(seen.size(), 12u);
    for (const Fitting* fitting : seen) {
        EXPECT_EQ(fitting, nullptr);
    }
}

TEST(RuntimeClass, AKeptCastAnswerHoldsTheOffsetsThatFitAndNoOther) {
    // Just a number in place of a table's address. It fits in 48 bits, which is what the last
    // check of this test goes beyond.
    const std::uintptr_t table = 0x7f12'3456'7890;
    struct Case {
        std::ptrdiff_t offset;
        bool kept;
    };
    // Offsets from -32768 to 32766 are kept. 32767 is not, although a signed 16-bit number could
    // hold it.
    for (const Case& c : {Case{0, true}, Case{-16, true}, Case{-32768, true}, Case{32760, true}, Case{32766, true},
                          Case{32767, false}, Case{32768, false}, Case{-32769, false}}) {
        // A new memo for each case, so that an earlier answer for the same table cannot be found
        // instead.
        CastMemo memo;
        memo.remember(table, c.offset);
        const std::uintptr_t word = memo.find(table);
        if (!c.kept) {
            // The word 0 means that nothing is kept, so the caller has to work the cast out
            // itself.
            EXPECT_EQ(word, 0u) << c.offset;
            continue;
        }
        ASSERT_NE(word, 0u) << c.offset;
        EXPECT_FALSE(CastMemo::isNull(word)) << c.offset;
        EXPECT_EQ(CastMemo::offsetIn(word), c.offset);
    }
    CastMemo memo;
    // No offset stands for a cast that fails. That is an answer worth keeping, and it must not
    // look like the word 0.
    memo.remember(table, std::nullopt);
    EXPECT_TRUE(CastMemo::isNull(memo.find(table)));
    // A table too high to pack is never kept.
    const std::uintptr_t high = std::uintptr_t{1} << 48;
    memo.remember(high, 8);
    EXPECT_EQ(memo.find(high), 0u);
}

TEST(RuntimeClass, TablesThatShareASlotAreAllKeptWhileSlotsAreFree) {
    // Tables this far apart have the same own slot.
    const std::uintptr_t first = 0x7f12'3456'7890;
    // Widens `kSlots` before the shift, so the distance between tables is worked out in the width
    // of an address.
    const auto table = [&](std::size_t k) { return first + k * (std::uintptr_t{CastMemo::kSlots} << 9); };
    CastMemo memo;
    // Runs to `kSlots` inclusive, one table more than there are slots, so the last finds none
    // free.
    for (std::size_t k = 0; k <= CastMemo::kSlots; ++k) {
        // Each table gets an offset of its own, 0, 8, 16 and so on, so an answer found under the
        // wrong table would show.
        memo.remember(table(k), static_cast<std::ptrdiff_t>(8 * k));
    }
    // The same table again keeps its first answer and takes no other slot.
    memo.remember(table(0), std::nullopt);
    for (std::size_t k = 0; k < CastMemo::kSlots; ++k) {
        const std::uintptr_t word = memo.find(table(k));
        ASSERT_NE(word, 0u) << k;
        EXPECT_FALSE(CastMemo::isNull(word)) << k;
        EXPECT_EQ(CastMemo::offsetIn(word), static_cast<std::ptrdiff_t>(8 * k)) << k;
        // Only the first lies in its own slot, where the inline look-up sees it.
        EXPECT_EQ(memo.findInOwnSlot(table(k)) != 0, k == 0) << k;
    }
    // Once every slot is taken, the next table is not kept, and a search for it ends.
    EXPECT_EQ(memo.find(table(CastMemo::kSlots)), 0u);
}

TEST(RuntimeClass, AnUndeclaredClassIsNamedRatherThanSavedAsItsBase) {
    struct Haunched : Girder {};
    // Saving it as a `Girder` would lose its real class without a word, so the refusal has to come
    // before anything is written or copied.
    EXPECT_THROW(saveObject(Haunched()), InternalException);
    EXPECT_THROW(cloneObject<Girder>(Haunched()), InternalException);
}

}  // namespace
}  // namespace brelm
