// The autofix tracker's records: their bookkeeping, their dump, and what opening an old document makes of them.
#include "analytical/autofix/AnalyticalAutofixTracker.h"
#include "analytical/cells/AnalyticalColumnCell.h"
#include "analytical/cells/AnalyticalWallCell.h"
#include "analytical/chains/AnalyticalChainHelper.h"
#include "analytical/chains/AnalyticalChainRef.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "columns/StructColumnUserData.h"
#include "database/Transaction.h"
#include "database/deletion/Deletion.h"
#include "database/files/DocumentFile.h"
#include "database/files/StoredDocument.h"
#include "foundation/Cloning.h"
#include "support/AnalysisTest.h"

namespace trabeon {
namespace {

// The tests build small models with the fixture's helpers, change the tracker, a chain or a cell's
// chain record inside an edit, and compare what comes out. Three stores have to agree: the
// tracker's array of chains, its map from element to chain id, and the chain record in a member's
// cell. Others check that leader records and chains survive undo, a rolled back part of an edit,
// saving and reopening, and documents in an older layout.
class Tracker : public AnalysisTest {
protected:
    // Looks the tracker up on each call instead of keeping a reference, because some tests go on
    // with a reopened document halfway through. References and pointers taken from the tracker
    // before that point belong to the earlier document and are not used after it.
    AnalyticalAutofixTracker& tracker() { return *AnalyticalTrackUtil::getAnalyticalAutofixTracker(doc()); }
    // Turns the tracker into one string, so that a test can compare its state before and after
    // undo, redo or reopening with a single check. Those tests pass true to have the detailed form
    // compared.
    AString dump(bool detail = false) {
        ADumpContext dc;
        tracker().dumpAutofixTracker(dc, detail);
        return dc.text();
    }
    // Tests whose edits form, alter or drop chains call this before they build anything. The two
    // texts cover both ways in which a chain and its recorded status can disagree.
    void allowChainStatusWarnings() {
        allowDebugWarning("Chain has changed, but chain status reflects NO CHANGE");
        allowDebugWarning("Chain has not changed, but chain status reflects something other than NO CHANGE");
    }
};

TEST_F(Tracker, AnEmptyOneSaysSo) {
    EXPECT_EQ(dump(),
              "--- AnalyticalAutofixTracker ---\nAutofix Map Empty\nChain ID Map empty\nNo Analytical Chains\n");
}

TEST_F(Tracker, DumpsEachRecordAndChain) {
    project.edit("Record", [&] {
        AnalyticalLeaderData data(ElementId{40});
        // The flag true picks the leaders in plan, which the dump prints as XY, and false those in
        // height, printed as Z. The other three lists stay empty, so the dump has to name each of
        // them as missing.
        data.addLeaders(true, {ElementId{12}, ElementId{15}});
        tracker().addEntryToAutofixMap(ElementId{40}, data);
        // Sizing the array makes entries without a chain, and the dump reports entries 0 and 1 as
        // such. The id map may still send element 40 to entry 1, since updateChainId does not ask
        // for a chain to be there.
        tracker().setChainsSize(2);
        tracker().updateChainId(ElementId{40}, 1);
    });
    EXPECT_EQ(dump(),
              "--- AnalyticalAutofixTracker ---\nAutofix Map:\nElement ID:  40\nXY Leaders:12:15:\n"
              "No XY Followers\nNo Z Leaders\nNo Z Followers\nChain ID Map:\nElement:  40; Chain:  1\n"
              "Number of Analytical Chains = 2\nNo Chain at entry 0\nNo Chain at entry 1\n");
}

TEST_F(Tracker, DumpsAChainWithTheBoxAndNeighboursOfEachMember) {
    project.edit("Chain", [&] {
        AnalyticalChainHelper helper(&tracker(), doc());
        // This chain is a local that is not handed to the tracker with addChain, and it is given
        // no type, so its dump opens with Unknown.
        AnalyticalChain chain;
        AnalyticalChainInfo info;
        info.m_oOutline = Outline{{0, 0, 0}, {1, 2, 3}};
        chain.addElementToChain(helper, ElementId{900}, &info);
        IdSet neighbors;
        // Twenty ids fill the first line with 7 and the second with 10, and leave 3 for a last
        // line that is not full. The end of the list is thus checked in the middle of a line.
        for (int id = 901; id <= 920; ++id) {
            neighbors.insert(ElementId{id});
        }
        chain.setNeighborIds(ElementId{900}, neighbors);
        // The leader is read from the chain instead of being written out, so this text does not
        // depend on whether adding the first member makes it the leader.
        const AString head = formatString("  Unknown\n  Chain LeaderID: %I64d :\n", chain.getLeaderId().value()) +
                             "  Total Chain BBox: (0.000, 0.000, 0.000), (1.000, 2.000, 3.000)\n"
                             "  Chain contents:\n"
                             "    :900:\n";
        ADumpContext detailed;
        chain.dumpChain(detailed, 1);
        // Seven neighbours on the first line, ten on the next, and no comma after the last.
        EXPECT_EQ(detailed.text(), head +
                                       "      :BBox=(0.000, 0.000, 0.000), (1.000, 2.000, 3.000):\n"
                                       "      :Neighbors In Chain: 901, 902, 903, 904, 905, 906, 907, \n"
                                       "      908, 909, 910, 911, 912, 913, 914, 915, 916, 917, \n"
                                       "      918, 919, 920\n");
        ADumpContext brief;
        // Level 0 leaves out the box and the neighbours, and a blank line follows the list of
        // contents directly.
        chain.dumpChain(brief, 0);
        EXPECT_EQ(brief.text(), head + "\n");
    });

    // The leader 7 is also one of the members, and the dump marks it with asterisks at its place
    // in the list instead of on a line of its own.
    const AnalyticalChainRef record(3, ElementId{7},
                                    AnalyticalChainRef::Members{ElementId{5}, ElementId{7}, ElementId{9}});
    ADumpContext dc;
    record.dump(dc);
    EXPECT_EQ(dc.text(), "AnalyticalChainRef:  chainTag == 3\nChain Members: 5 *7* 9 \n");
}

TEST_F(Tracker, ASlabChainSaysSoWithABlankBehind) {
    slab({0, 0, 10}, {10, 10, 10});
    // The slabs share the edge at x = 10 but lie 0.4 apart in height, which is still close enough
    // for them to form one chain.
    slab({10, 0, 10.4}, {20, 10, 10.4});
    const Set<int> slabs = tracker().getChainsByType(AnalyticalChainType::Slab);
    ASSERT_EQ(slabs.size(), 1u);
    ADumpContext dc;
    tracker().getChain(*slabs.begin())->dumpChain(dc, 0);
    // The slab's type text puts one more blank after its line break, so the leader line is
    // indented by three here, where the chain of unknown type above has two.
    EXPECT_TRUE(dc.text().starts_with("  Slab\n   Chain LeaderID: ")) << dc.text();
}

TEST_F(Tracker, ARecordChangesWhenItHasOrLosesAChainOrItsLeaderMoves) {
    using Ref = AnalyticalChainRef;
    const Ref led(0, ElementId{7}, Ref::Members{ElementId{7}, ElementId{8}});
    const Ref more(0, ElementId{7}, Ref::Members{ElementId{7}, ElementId{8}, ElementId{9}});
    const Ref other(0, ElementId{8}, Ref::Members{ElementId{7}, ElementId{8}});
    const IdPredicate none = [](ElementId) { return false; };
    // The predicate tells the comparison which ids count as changed in themselves. Id 7 leads both
    // records and is a member of both, so a yes for it makes two otherwise equal-looking records
    // differ, while two absent records stay equal even then.
    const IdPredicate seven = [](ElementId id) { return id == ElementId{7}; };
    EXPECT_FALSE(Ref::compareForChange(nullptr, nullptr, seven));
    EXPECT_TRUE(Ref::compareForChange(&led, nullptr, none));
    EXPECT_TRUE(Ref::compareForChange(nullptr, &led, none));
    // The two records differ just in the further member 9, and that alone is no change.
    EXPECT_FALSE(Ref::compareForChange(&led, &more, none));
    EXPECT_TRUE(Ref::compareForChange(&led, &more, seven));
    // The members are the same and the predicate says no to every id, so the move of the leader
    // from 7 to 8 is the whole reason for the change.
    EXPECT_TRUE(Ref::compareForChange(&led, &other, none));
}

TEST_F(Tracker, ARecordsPartsChangeOnlyThroughACellThatHasAnElementAndOnlyWhereTheyDiffer) {
    using Ref = AnalyticalChainRef;
    const ElementId post = column(0, 0);
    // The setters of a record take the cell that owns it as their first argument. This one belongs
    // to a column in the document, so changes made through it count.
    const AnalyticalCell& owner = *AnalyticalCell::getCell(doc(), post);
    const ElementId seven{7};
    const ElementId eight{8};
    const ElementId nine{9};
    project.edit("Record", [&] {
        Ref ref(0, seven, Ref::Members{seven, eight});
        ref.setChainTag(owner, 3);
        ref.setChainLeaderId(owner, eight);
        // Adding and removing are done twice to show that the second call does nothing. The
        // members go from {7, 8} to {7, 8, 9} and, once 7 is out, to {8, 9}.
        ref.addChainMember(owner, nine);
        ref.addChainMember(owner, nine);
        ref.removeChainMember(owner, seven);
        ref.removeChainMember(owner, seven);
        EXPECT_EQ(ref, Ref(3, eight, Ref::Members{eight, nine}));
        ref.clearChainMembers(owner);
        EXPECT_TRUE(ref.getChainMembers().empty());
        ref.setChainMembers(owner, Ref::Members{seven});
        EXPECT_EQ(ref, Ref(3, eight, Ref::Members{seven}));

        // A cell that no element holds changes nothing.
        const AnalyticalColumnCell loose;
        ref.setChainTag(loose, 5);
        ref.setChainLeaderId(loose, seven);
        ref.addChainMember(loose, nine);
        ref.removeChainMember(loose, seven);
        ref.setChainMembers(loose, Ref::Members{});
        EXPECT_EQ(ref, Ref(3, eight, Ref::Members{seven}));
        ref.clearChainMembers(loose);
        EXPECT_EQ(ref.getChainMembers(), Ref::Members{seven});
    });
}

TEST_F(Tracker, AnIdLeavesEveryRecordOrARecordGoesWholeAndAColumnLeadsInPlanAsAPhysicalOrAnAnalyticalColumn) {
    const ElementId post = column(0, 0);
    const ElementId girder = beam({0, 0, 10}, {20, 0, 10});
    const ElementId follower{40};
    const ElementId leader{41};
    project.edit("Records", [&] {
        AnalyticalLeaderData follows(follower);
        // Four plan leaders of different kinds: the column, its analytical model, the beam's model
        // and the level. Just the first two may come back as column leaders.
        follows.addLeaders(true, {post, modelId(post), modelId(girder), ground});
        // The column's model is entered as a leader in height as well, so that removing the id
        // later has to reach both leader lists of this record.
        follows.addLeader(false, modelId(post));
        tracker().addEntryToAutofixMap(follower, follows);
        AnalyticalLeaderData leads(leader);
        // In the second record the same model is a follower in plan. The follower in height is a
        // different id, which has to outlast the removal.
        leads.addFollower(true, modelId(post));
        leads.addFollower(false, follower);
        tracker().addEntryToAutofixMap(leader, leads);
    });
    // The beam's model and the level lead the record in plan too, but neither is a column.
    EXPECT_EQ(tracker().getAutofixColumnLeaderIds(follower), (IdSet{post, modelId(post)}));
    // An empty result covers two cases: a record that has followers but no leaders, and an id such
    // as 42 that has no record at all.
    EXPECT_TRUE(tracker().getAutofixColumnLeaderIds(leader).empty());
    EXPECT_TRUE(tracker().getAutofixColumnLeaderIds(ElementId{42}).empty());

    // This takes one id out of the lists of the records that name it and leaves the records
    // themselves in place. Dropping a record whole is the separate call further down.
    project.edit("Forget the column's model", [&] { tracker().removeElementFromAllAutofixMapEntries(modelId(post)); });
    const AnalyticalLeaderData& follows = *tracker().getAnalyticalLeaderData(follower);
    EXPECT_EQ(IdSet(follows.getLeaders(true).begin(), follows.getLeaders(true).end()),
              (IdSet{post, modelId(girder), ground}));
    EXPECT_TRUE(follows.getLeaders(false).empty());
    const AnalyticalLeaderData& leads = *tracker().getAnalyticalLeaderData(leader);
    EXPECT_TRUE(leads.getFollowers(true).empty());
    EXPECT_TRUE(leads.hasFollower(false, follower));

    project.edit("Drop a record", [&] {
        tracker().removeEntryFromAutofixMap(leader);
        // There is no record for 42, and asking to remove it has to pass without effect.
        tracker().removeEntryFromAutofixMap(ElementId{42});
    });
    EXPECT_EQ(tracker().getAnalyticalLeaderData(leader), nullptr);
    // The remaining record stays although the dropped one named its owner as a follower.
    EXPECT_NE(tracker().getAnalyticalLeaderData(follower), nullptr);
}

TEST_F(Tracker, AChainThatLosesItsLeaderHasNoneAndTheBoxOfTheRest) {
    allowChainStatusWarnings();
    const ElementId lower = modelId(column(0, 0));
    // The second column stands on the first, from height 10 to 20, so the two touch end to end and
    // chain, with the lower one leading.
    const ElementId upper = modelId(column(0, 0, 10, 20));
    const int chainId = tracker().getChainId(lower);
    ASSERT_GE(chainId, 0);
    project.edit("Drop the leader", [&] {
        AnalyticalChain& chain = *tracker().getChainFW(chainId);
        ASSERT_EQ(chain.getLeaderId(), lower);
        IdSet missing;
        // Against an empty set both members count as missing, the leader included, and the ids are
        // collected through the second argument.
        EXPECT_TRUE(chain.getMembersNotIn({}, &missing));
        EXPECT_EQ(missing, (IdSet{lower, upper}));

        // The box is copied before the removal, because the chain's total outline is afterwards
        // compared with it at tolerance 0. Had the outline kept the part of the lost member, it
        // would reach down to the lower column and fail here.
        const Outline rest = *chain.getChainInfo(upper)->m_oOutline;
        // The predicate plays the part of the check for deleted elements; the column itself is
        // still in the document. Unlike removeElementFromChain, which picks a new leader at once,
        // this leaves the chain without one.
        chain.removeDeletedElements([&](ElementId id) { return id == lower; });
        EXPECT_EQ(chain.getLeaderId(), kInvalidId);
        EXPECT_EQ(chain.getMemberIds(), IdSet{upper});
        IdSet neighbors;
        chain.getNeighborIds(upper, neighbors);
        EXPECT_TRUE(neighbors.empty());
        ASSERT_NE(chain.getOutline(), nullptr);
        EXPECT_TRUE(chain.getOutline()->isAlmostEqual(rest, 0));
        // Without a leader no member is missing.
        EXPECT_FALSE(chain.getMembersNotIn({}, nullptr));
    });
}

TEST_F(Tracker, ChainsTakeTheLowestFreeEntry) {
    project.edit("Chains", [&] {
        AnalyticalAutofixTracker& chains = tracker();
        // The tracker takes ownership of the chain and returns its position in the array, which
        // serves as the chain's id.
        EXPECT_EQ(chains.addChain(std::make_unique<AnalyticalChain>()), 0);
        EXPECT_EQ(chains.addChain(std::make_unique<AnalyticalChain>()), 1);
        AnalyticalChainHelper helper(&chains, doc());
        // Entry 0 becomes empty instead of the later chains moving up, since a shift would make
        // the ids held elsewhere point to the wrong chain. The next chain fills the gap at 0, and
        // the one after it goes to the end at 2.
        chains.removeChain(helper, 0);
        EXPECT_EQ(chains.getChain(0), nullptr);
        EXPECT_EQ(chains.addChain(std::make_unique<AnalyticalChain>()), 0);
        EXPECT_EQ(chains.addChain(std::make_unique<AnalyticalChain>()), 2);

        // Adding at a given id makes the array grow as far as needed. It held entries 0 to 2, so
        // id 5 brings it to 6 entries, with 3 and 4 empty.
        chains.addChain(5, std::make_unique<AnalyticalChain>());
        EXPECT_EQ(chains.getChains().size(), 6u);
        EXPECT_EQ(chains.getChain(4), nullptr);
        // A negative id or size is no instruction.
        chains.addChain(-1, std::make_unique<AnalyticalChain>());
        chains.setChainsSize(-3);
        EXPECT_EQ(chains.getChains().size(), 6u);
        // Positions outside the array, both below 0 and at its size, give a null pointer, just as
        // an empty entry does.
        EXPECT_EQ(chains.getChain(-1), nullptr);
        EXPECT_EQ(chains.getChain(6), nullptr);

        // The map takes an element without checking that the chain has it as a member. Passing -1
        // erases the entry instead of storing -1, which is why the map is checked for the key and
        // not for its value.
        EXPECT_EQ(chains.updateChainId(ElementId{7}, 2), 2);
        EXPECT_EQ(chains.getChainId(ElementId{7}), 2);
        chains.updateChainId(ElementId{7}, -1);
        EXPECT_FALSE(chains.getChainIdMap().contains(ElementId{7}));
    });
}

TEST_F(Tracker, AChainAddedAfterARolledBackPartOfAnEditTakesTheEntryThatIsFree) {
    project.edit("Chains", [&] {
        AnalyticalAutofixTracker& chains = tracker();
        EXPECT_EQ(chains.addChain(std::make_unique<AnalyticalChain>()), 0);
        // The second chain is added within a nested part of the edit, and rolling that back must
        // shrink the array from 2 entries to 1. Whatever the tracker knows about free entries and
        // positions has to go back with it, or the next chain would land at 2.
        SubTransaction trial(doc());
        EXPECT_EQ(chains.addChain(std::make_unique<AnalyticalChain>()), 1);
        trial.rollBack();
        ASSERT_EQ(chains.getChains().size(), 1u);
        const AnalyticalChain* first = chains.getChain(0);
        // The lookup from a chain to its id has to work for the chain that was there before the
        // rollback as well as for one added after it.
        EXPECT_EQ(chains.getChainIdOf(first), 0);
        EXPECT_EQ(chains.addChain(std::make_unique<AnalyticalChain>()), 1);
        EXPECT_EQ(chains.getChainIdOf(chains.getChain(1)), 1);
    });
}

TEST_F(Tracker, AChainThatGoesTakesItsIdFromItsMembers) {
    allowChainStatusWarnings();
    const ElementId lower = column(0, 0);
    // The upper column stands 0.3 to the side of the lower one, and the two still chain. Several
    // tests below use this offset, because it lets alignment to a leader be seen in the
    // coordinates.
    const ElementId upper = column(0.3, 0, 10, 20);
    const int chainId = tracker().getChainId(modelId(lower));
    ASSERT_GE(chainId, 0);
    project.edit("Drop the chain", [&] {
        AnalyticalChainHelper helper(&tracker(), doc());
        // Removing a chain has to clear the map entries of its members too. Otherwise they would
        // name an empty entry, or a different chain once that entry is filled again.
        tracker().removeChain(helper, chainId);
    });
    EXPECT_EQ(tracker().getChainId(modelId(lower)), -1);
    EXPECT_EQ(tracker().getChainId(modelId(upper)), -1);
}

TEST_F(Tracker, AChainReleasedWithoutATrackerKeepsItsMembers) {
    allowChainStatusWarnings();
    const ElementId lower = modelId(column(0, 0));
    const ElementId upper = modelId(column(0.3, 0, 10, 20));
    const int chainId = tracker().getChainId(lower);
    ASSERT_GE(chainId, 0);
    project.edit("Release", [&] {
        // Without a tracker the helper offers no id map to update. Clearing then resets the leader
        // and the outline but leaves the members and the type.
        AnalyticalChainHelper helper(nullptr, doc());
        AnalyticalChain& chain = *tracker().getChainFW(chainId);
        chain.clearChain(helper);
        EXPECT_EQ(chain.getMemberIds(), (IdSet{lower, upper}));
        EXPECT_EQ(chain.getLeaderId(), kInvalidId);
        ASSERT_NE(chain.getOutline(), nullptr);
        // The outline object is still there but empty, so a caller has to test for both a null and
        // an empty outline.
        EXPECT_TRUE(chain.getOutline()->isEmpty());
        EXPECT_EQ(chain.getType(), AnalyticalChainType::Column);
    });
}

TEST_F(Tracker, AChainFindsTheMembersNearABoxAfterEveryChange) {
    // A short chain is searched member by member, a long one through an index of the boxes: both find the same.
    for (const std::size_t others : {std::size_t{0}, AnalyticalChain::kMembersSearchedOneByOne}) {
        project.edit("Chain", [&] {
            AnalyticalChainHelper helper(&tracker(), doc());
            AnalyticalChain chain;
            // Adds a member with a box of its own, so the positions of the test's members are
            // known without any element in the document.
            const auto add = [&](ElementId id, const Outline& box) {
                AnalyticalChainInfo info;
                info.m_oOutline = box;
                chain.addElementToChain(helper, id, &info);
            };
            const ElementId first{901};
            const ElementId second{902};
            add(first, {{0, 0, 0}, {1, 1, 1}});
            add(second, {{5, 0, 0}, {6, 1, 1}});
            // The fillers start at x = 100, far from the probes, so they push the chain over the
            // limit for searching one by one without changing any expected answer.
            for (std::size_t i = 0; i < others; ++i) {
                const double x = 100 + 2.0 * static_cast<double>(i);
                add(ElementId{static_cast<std::int64_t>(1000 + i)}, {{x, 0, 0}, {x + 1, 1, 1}});
            }
            // Prints the number of members with a failure, which tells the short chain from the
            // long one.
            SCOPED_TRACE(chain.getChainMap().size());
            // The probe spans x from 2.9 to 3. The first box ends at 1 and the second starts at 5,
            // so the gaps are 1.9 and 2, both beyond the reach of 0.5. The invalid id means that
            // no member is left out.
            const Outline probe{{2.9, 0, 0}, {3, 1, 1}};
            EXPECT_FALSE(chain.intersectsOtherMember(kInvalidId, &probe, 0.5));

            // The second box now starts at 3.2, a gap of 0.2 to the probe, which is within reach.
            // Leaving out that same member makes the search come back empty again.
            const Outline nearer{{3.2, 0, 0}, {6, 1, 1}};
            chain.setMemberOutline(second, &nearer);
            EXPECT_TRUE(chain.intersectsOtherMember(kInvalidId, &probe, 0.5));
            EXPECT_FALSE(chain.intersectsOtherMember(second, &probe, 0.5));
            // This box overlaps the first member up to x = 1 and the second from 3.2, so both are
            // found even at distance 0.
            const Outline across{{0.5, 0, 0}, {3.5, 1, 1}};
            EXPECT_EQ(chain.findMembersNear(across, 0), (Arr<ElementId>{first, second}));
            // A copy knows the same, and so does the chain after its box was changed from outside.
            EXPECT_TRUE(cloneObject(chain)->intersectsOtherMember(kInvalidId, &probe, 0.5));
            // The box is assigned after getChainInfoFW has returned, so the chain cannot bring its
            // index up to date within that call. Handing out a writable entry has to make the next
            // search take the boxes afresh.
            chain.getChainInfoFW(second)->m_oOutline = Outline{{5, 0, 0}, {6, 1, 1}};
            EXPECT_FALSE(chain.intersectsOtherMember(kInvalidId, &probe, 0.5));
            EXPECT_EQ(chain.findMembersNear(across, 0), (Arr<ElementId>{first}));

            chain.removeElementFromChain(helper, second, nullptr);
            // The probe is the box that the removed member had earlier. What remains nearest ends
            // at x = 1, so a hit here would come from a stale entry.
            EXPECT_FALSE(chain.intersectsOtherMember(kInvalidId, &nearer, 0.5));
            // Just the short chain shrinks back to the box of its first member; the fillers of the
            // long one still count in its outline.
            if (others == 0) {
                ASSERT_NE(chain.getOutline(), nullptr);
                EXPECT_TRUE(chain.getOutline()->isAlmostEqual({{0, 0, 0}, {1, 1, 1}}, 0));
            }
        });
    }
}

TEST_F(Tracker, EverySurvivorOfAChainThatLostAMemberChainsAnew) {
    allowChainStatusWarnings();
    const ElementId c1 = column(0, 0);
    const ElementId c2 = column(0.3, 0, 10, 20);
    const ElementId c3 = column(0.6, 0, 20, 30);
    // The four columns stand on one another with a step of 0.3 at each joint. Taking out the
    // second leaves a gap between heights 10 and 20, so the first is cut off while the third and
    // fourth still touch.
    const ElementId c4 = column(0.3, 0, 30, 40);
    const int chainId = tracker().getChainId(modelId(c1));
    ASSERT_GE(chainId, 0);
    project.edit("Remove", [&] {
        // The top column's record is behind: it does not list the column that goes, so nothing tells it.
        const IdSet seen{modelId(c1), modelId(c3), modelId(c4)};
        // The record is replaced by one that lists the first, third and fourth members but not the
        // second. Chaining anew must therefore start from the members that the chain itself holds,
        // not from what each survivor's record says.
        AnalyticalCell::getCellFW(&doc().require(c4))
            ->setChainRef(std::make_unique<AnalyticalChainRef>(chainId, modelId(c1),
                                                               AnalyticalChainRef::Members(seen.begin(), seen.end())));
        deleteSelection(doc(), {c2});
    });
    // Below the gap one column is left alone; above it the two chain again, the lowest leading.
    EXPECT_EQ(tracker().getChainId(modelId(c1)), -1);
    // A column alone forms no chain, so both its entry in the map and the record in its cell have
    // to go.
    EXPECT_EQ(AnalyticalCell::getCell(doc(), modelId(c1))->getChainRef(), nullptr);
    EXPECT_TRUE(runs(c1, {0, 0, 0}, {0, 0, 10}));
    const int above = tracker().getChainId(modelId(c3));
    ASSERT_GE(above, 0);
    EXPECT_EQ(tracker().getChainId(modelId(c4)), above);
    EXPECT_EQ(tracker().getChain(above)->getLeaderId(), modelId(c3));
    for (const ElementId post : {c3, c4}) {
        const AnalyticalChainRef* record = AnalyticalCell::getCell(doc(), modelId(post))->getChainRef();
        ASSERT_NE(record, nullptr) << post;
        EXPECT_EQ(record->getChainTag(), above);
        EXPECT_EQ(record->getChainLeaderId(), modelId(c3));
        // The third column leads and was drawn at x = 0.6, so the fourth, drawn at 0.3, has to be
        // aligned to 0.6 as well.
        EXPECT_NEAR(model(post).getCurve()->getEnd(0).x, 0.6, 1e-9) << post;
    }

    // One that is left alone stands where it was drawn.
    project.undo();
    // After the undo the old chain and its id hold again, so the outdated record can be written
    // with the same chainId. This time both neighbours of the third column go, and its record
    // again fails to list them.
    project.edit("Remove two", [&] {
        const IdSet seen{modelId(c1), modelId(c3)};
        AnalyticalCell::getCellFW(&doc().require(c3))
            ->setChainRef(std::make_unique<AnalyticalChainRef>(chainId, modelId(c1),
                                                               AnalyticalChainRef::Members(seen.begin(), seen.end())));
        deleteSelection(doc(), {c2, c4});
    });
    EXPECT_EQ(AnalyticalCell::getCell(doc(), modelId(c3))->getChainRef(), nullptr);
    // Nothing is left to align to, so the model has to return to the 0.6 at which the column was
    // drawn.
    EXPECT_NEAR(model(c3).getCurve()->getEnd(0).x, 0.6, 1e-9);
}

TEST_F(Tracker, AChainWithAMemberThatCannotBelongIsDropped) {
    allowChainStatusWarnings();
    const ElementId lower = modelId(column(0, 0));
    const ElementId upper = modelId(column(0.3, 0, 10, 20));
    // A wall 30 away from the columns neither touches them nor is a column, so it has no place in
    // their chain.
    const ElementId stranger = modelId(wall({30, 0, 0}, {40, 0, 0}));
    const int chainId = tracker().getChainId(lower);
    ASSERT_GE(chainId, 0);
    project.edit("Check the chains", [&] {
        // A member that lost its entry but may belong gets it back.
        tracker().updateChainId(lower, -1);
        // The chain still lists the lower column while the map has lost it. Since the member is
        // valid, the check mends the map and keeps the chain.
        tracker().updateInvalidChains();
        EXPECT_EQ(tracker().getChainId(lower), chainId);

        AnalyticalChainHelper helper(&tracker(), doc());
        // The wall is put into the chain directly, past the rules by which chains form. Clearing
        // its map entry on the next line makes the same disagreement as before, but this time the
        // member is one that cannot belong.
        tracker().getChainFW(chainId)->addElementToChain(helper, stranger, nullptr);
        tracker().updateChainId(stranger, -1);
        tracker().updateInvalidChains();
        // The chain is dropped whole, not just the wall, and at this point inside the edit none of
        // the three has a chain.
        EXPECT_EQ(tracker().getChain(chainId), nullptr);
        for (const ElementId member : {lower, upper, stranger}) {
            EXPECT_EQ(tracker().getChainId(member), -1) << member;
        }
    });
    // Its members were asked to run their autofix again, and the two that still touch form a chain of their own.
    const int again = tracker().getChainId(lower);
    ASSERT_GE(again, 0);
    EXPECT_EQ(tracker().getChain(again)->getMemberIds(), (IdSet{lower, upper}));
    for (const ElementId member : {lower, upper}) {
        const AnalyticalChainRef* record = AnalyticalCell::getCell(doc(), member)->getChainRef();
        ASSERT_NE(record, nullptr) << member;
        EXPECT_EQ(record->getChainTag(), again);
    }
}

TEST_F(Tracker, OnlyModelsThatAutodetectInTheDirectionPassTheFilter) {
    const ElementId free = wall({0, 0, 0}, {10, 0, 0});
    const ElementId fixed = wall({0, 20, 0}, {10, 20, 0});
    // This setting fixes the second wall in plan and leaves its height alone, so the wall should
    // fail the filter in one direction and pass it in the other.
    project.set(modelId(fixed), ParamId::wallHorizontalAlignmentMethod, 1);
    // Besides the two models, the set holds a physical wall and an id that no element has. Neither
    // should pass in either direction.
    const IdSet ids{modelId(free), modelId(fixed), free, ElementId{999'999}};
    // The filter erases from the set that it is given, so each direction starts from its own copy.
    IdSet inPlan = ids;
    tracker().filterDisabledAutofix(inPlan, true);
    EXPECT_EQ(inPlan, IdSet{modelId(free)});
    IdSet inHeight = ids;
    tracker().filterDisabledAutofix(inHeight, false);
    EXPECT_EQ(inHeight, (IdSet{modelId(free), modelId(fixed)}));
}

TEST_F(Tracker, TheChainsAreStoredAsAnArrayOfOwnedChainsIs) {
    allowChainStatusWarnings();
    column(0, 0);
    column(0.3, 0, 10, 20);
    column(50, 0);
    column(50.3, 0, 10, 20);
    const int first = tracker().getChainId(modelId(column(100, 0)));
    column(100.3, 0, 10, 20);
    project.edit("Drop a chain", [&] {
        AnalyticalChainHelper helper(&tracker(), doc());
        tracker().removeChain(helper, first);
    });
    ASSERT_EQ(tracker().getChains().size(), 3u);
    ASSERT_EQ(tracker().getChain(first), nullptr);

    // The same chains in an owner array, the empty entry as none, make the same file, which opens with them.
    OwnerArr<AnalyticalChain> plain;
    // The chains are cloned in the order of the array and a null stays a null, so positions, and
    // with them the chain ids, are the same in the plain array.
    for (const AnalyticalChain* chain : tracker().getChains()) {
        plain.push_back(chain ? cloneObject(*chain) : nullptr);
    }
    StoredDocument file(doc());
    const AString bytes = file.toBytes();
    // The tracker's field is overwritten in the stored form and the bytes are compared with those
    // of the same file before. Equality means that the tracker writes its chains just as it would
    // a plain array of owned objects.
    file.element(AnalyticalTrackUtil::getAnalyticalAutofixTrackerId(doc())).set("m_oaChains", plain);
    EXPECT_EQ(file.toBytes(), bytes);
    // The dump has to be taken before the fixture moves on to the opened document, as afterwards
    // it would describe the new one.
    const AString before = dump(true);
    continueWith(file.open());
    EXPECT_EQ(dump(true), before);
}

TEST_F(Tracker, UndoGivesBackTheChainsAsTheyWereAndAChangeCopiesOnlyItsChain) {
    allowChainStatusWarnings();
    const ElementId lower = column(0, 0);
    column(0.3, 0, 10, 20);
    const ElementId other = column(50, 0);
    column(50.3, 0, 10, 20);
    const int changedId = tracker().getChainId(modelId(lower));
    const int otherId = tracker().getChainId(modelId(other));
    ASSERT_GE(changedId, 0);
    ASSERT_GE(otherId, 0);
    ASSERT_NE(changedId, otherId);
    // The address is kept, not a copy. If an edit of one chain copied the others too, this pointer
    // would no longer match, even with equal contents.
    const AnalyticalChain* untouched = tracker().getChain(otherId);
    const AString before = dump(true);

    // Moving the lowest column by 0.2 changes its own chain. The other chain stands 50 away and
    // must keep its object through both the edit and the undo.
    project.move(lower, {0.2, 0, 0});
    const AString after = dump(true);
    EXPECT_NE(after, before);
    EXPECT_EQ(tracker().getChain(otherId), untouched);

    project.undo();
    EXPECT_EQ(dump(true), before);
    EXPECT_EQ(tracker().getChain(otherId), untouched);
    // Undo may put a different object in the changed entry, so the lookup from chain to id has to
    // follow what the array holds now.
    for (const int id : {changedId, otherId}) {
        EXPECT_EQ(tracker().getChainIdOf(tracker().getChain(id)), id);
    }
    project.redo();
    EXPECT_EQ(dump(true), after);
    EXPECT_EQ(tracker().getChainIdOf(tracker().getChain(changedId)), changedId);
}

TEST_F(Tracker, TheRecordsOfAChainShareTheirMembersOnceReadAsOnceMade) {
    allowChainStatusWarnings();
    // The three columns are made in one edit, so their chain and the records in their cells come
    // out of a single run.
    const Arr<ElementId> posts = project.edit("Stack", [&] {
        return Arr<ElementId>{column(0, 0), column(0.3, 0, 10, 20), column(0.6, 0, 20, 30)};
    });
    const auto membersOf = [&](ElementId post) -> const AnalyticalChainRef::Members& {
        return AnalyticalCell::getCell(doc(), modelId(post))->getChainRef()->getChainMembers();
    };
    // Equal lists are not enough here: isSameAs asks whether two records hold one and the same
    // list. The size of 3 rules out a match between records that are shared but incomplete.
    const auto shared = [&] {
        return membersOf(posts[0]).size() == 3 && membersOf(posts[0]).isSameAs(membersOf(posts[1])) &&
               membersOf(posts[0]).isSameAs(membersOf(posts[2]));
    };
    // The helper above dereferences the chain record, so the first one is checked before it is
    // used.
    ASSERT_NE(AnalyticalCell::getCell(doc(), modelId(posts[0]))->getChainRef(), nullptr);
    EXPECT_TRUE(shared());
    // After reading the file the records must share one list again, although each is stored in a
    // cell of its own.
    reopen();
    EXPECT_TRUE(shared());
}

TEST_F(Tracker, AChainIsLedAsItsRuleSaysAfterEveryChangeOfAMember) {
    allowChainStatusWarnings();
    const ElementId w1 = modelId(wall({0, 0, 0}, {10, 0, 0}));
    const ElementId w2 = modelId(wall({10, 0.4, 0}, {20, 0.4, 0}));
    // The walls run end to end with a step of 0.4 in y at each joint, small enough for all three
    // to be in one chain.
    const ElementId w3 = modelId(wall({20, 0.8, 0}, {30, 0.8, 0}));
    const int chainId = tracker().getChainId(w1);
    ASSERT_GE(chainId, 0);
    ASSERT_EQ(tracker().getChain(chainId)->getMemberIds(), (IdSet{w1, w2, w3}));
    const auto fix = [&](ElementId wall) {
        AnalyticalCell::getCellFW(doc().getElement(wall))
            ->setAlignmentMethod(AnalyticalDirection::Horizontal, AnalyticalAlignmentMethod::Projection);
    };
    project.edit("Fix two walls", [&] {
        AnalyticalChainHelper helper(&tracker(), doc());
        AnalyticalChain& chain = *tracker().getChainFW(chainId);
        const AnalyticalCell& first = *AnalyticalCell::getCell(doc(), w1);
        // updateLeader returns whether the leader changed. With three autodetecting walls the
        // lowest id leads already, so the answer is no.
        EXPECT_FALSE(chain.updateLeader(helper));
        EXPECT_EQ(chain.getLeaderId(), w1);
        // The next leader is the one that would follow if the present leader were out of the
        // running. The cell passed in supplies the rule and need not be the leader's own.
        EXPECT_EQ(chain.determineNextLeaderId(first), w2);
        // A wall fixed by its projection leads before the lower ones that autodetect, and the lowest of those fixed
        // before the others.
        fix(w3);
        EXPECT_TRUE(chain.updateLeader(helper));
        EXPECT_EQ(chain.getLeaderId(), w3);
        EXPECT_EQ(chain.determineNextLeaderId(first), w1);
        // Now 2 and 3 are fixed and 1 autodetects. The second leads as the lowest fixed wall and
        // the third is next, ahead of the first.
        fix(w2);
        EXPECT_TRUE(chain.updateLeader(helper));
        EXPECT_EQ(chain.getLeaderId(), w2);
        EXPECT_EQ(chain.determineNextLeaderId(first), w3);
        // Adding and removing settle the leader by themselves, so no call of updateLeader follows
        // here, unlike after a change of a cell's setting.
        chain.removeElementFromChain(helper, w2, nullptr);
        EXPECT_EQ(chain.getLeaderId(), w3);
        EXPECT_EQ(chain.determineNextLeaderId(first), w1);
        chain.addElementToChain(helper, w2, nullptr);
        EXPECT_EQ(chain.getLeaderId(), w2);
    });
}

TEST_F(Tracker, TheNextLeaderOfAStackIsItsLowestMemberWithACellAsCellsGoAndComeBack) {
    allowChainStatusWarnings();
    const ElementId c1 = modelId(column(0, 0));
    const ElementId c2 = modelId(column(0.3, 0, 10, 20));
    const ElementId c3 = modelId(column(0.6, 0, 20, 30));
    const int chainId = tracker().getChainId(c1);
    ASSERT_GE(chainId, 0);
    ASSERT_EQ(tracker().getChain(chainId)->getLeaderId(), c1);
    project.edit("Take a cell away and give it back", [&] {
        AnalyticalChainHelper helper(&tracker(), doc());
        const AnalyticalChain& chain = *tracker().getChain(chainId);
        const AnalyticalCell& top = *AnalyticalCell::getCell(doc(), c3);
        // The lowest column leads, so the middle one is next, even when the rule is asked of the
        // top column's cell.
        EXPECT_EQ(chain.determineNextLeaderId(top), c2);
        Element& middle = doc().require(c2);
        // The middle element stays in the document and in the chain; it just has no cell for a
        // while. The test holds the cell meanwhile, and ownership goes back to the element when it
        // is added again.
        Owner<Cell> taken = middle.relinquishCell(*AnalyticalCell::getCell(&middle));
        // A member without a cell cannot lead, however often it is asked.
        EXPECT_EQ(chain.determineNextLeaderId(top), c3);
        EXPECT_EQ(chain.determineNextLeaderId(top), c3);
        // Once it has its cell again it leads before the higher one, with no change of the chain to say so.
        middle.addCell(Owner<AnalyticalCell>(static_cast<AnalyticalCell*>(taken.release())));
        EXPECT_EQ(chain.determineNextLeaderId(top), c2);
        // Asking for the next leader is a pure question: the leader that the chain keeps has not
        // moved.
        EXPECT_EQ(chain.getLeaderId(), c1);
    });
}

// A cell with no element has no document in which to find the members' cells, so its rule names no leader, of a stack
// or of a run of walls, whatever the chain keeps; the chain's own cells go on choosing as before.
TEST_F(Tracker, TheRuleOfACellWithNoElementNamesNoLeader) {
    allowChainStatusWarnings();
    const ElementId c1 = modelId(column(0, 0));
    const ElementId c2 = modelId(column(0.3, 0, 10, 20));
    const ElementId w1 = modelId(wall({0, 20, 0}, {10, 20, 0}));
    const ElementId w2 = modelId(wall({10, 20.4, 0}, {20, 20.4, 0}));
    // Pairs the leader of a stack and that of a run of walls with a freshly made cell of the same
    // kind that sits in no element.
    const std::pair<ElementId, Owner<AnalyticalCell>> rules[] = {
        {c1, std::make_unique<AnalyticalColumnCell>()},
        {w1, std::make_unique<AnalyticalWallCell>()},
    };
    for (const auto& [first, loose] : rules) {
        const int chainId = tracker().getChainId(first);
        ASSERT_GE(chainId, 0);
        const AnalyticalChain& chain = *tracker().getChain(chainId);
        ASSERT_EQ(chain.getLeaderId(), first);
        const AnalyticalCell& own = *AnalyticalCell::getCell(doc(), first);
        const ElementId second = first == c1 ? c2 : w2;
        // The order of the next checks matters. The first call gives the chain an answer that it
        // may keep, the loose cell must not be served that answer, and the last call shows that
        // the loose cell's answer did not replace it.
        EXPECT_EQ(chain.determineNextLeaderId(own), second);
        EXPECT_EQ(chain.determineNextLeaderId(*loose), kInvalidId);
        EXPECT_EQ(loose->determineChainLeaderId(chain.getMemberIds()), kInvalidId);
        EXPECT_EQ(chain.determineNextLeaderId(own), second);
        // With no members to choose from, a cell that has an element names no leader either.
        EXPECT_EQ(own.determineChainLeaderId({}), kInvalidId);
    }
}

TEST_F(Tracker, TheNextLeaderOfAChainIsThatOfTheCellsThatAPartOfAnEditGaveBack) {
    allowChainStatusWarnings();
    const ElementId w1 = modelId(wall({0, 0, 0}, {10, 0, 0}));
    const ElementId w2 = modelId(wall({10, 0.4, 0}, {20, 0.4, 0}));
    const ElementId w3 = modelId(wall({20, 0.8, 0}, {30, 0.8, 0}));
    // With the second and third walls fixed in plan, the second takes the lead from the first, and
    // the third becomes next.
    project.set(w2, ParamId::wallHorizontalAlignmentMethod, 1);
    project.set(w3, ParamId::wallHorizontalAlignmentMethod, 1);
    const int chainId = tracker().getChainId(w1);
    ASSERT_GE(chainId, 0);
    ASSERT_EQ(tracker().getChain(chainId)->getLeaderId(), w2);
    project.edit("Try an autodetecting wall", [&] {
        const AnalyticalCell& first = *AnalyticalCell::getCell(doc(), w1);
        EXPECT_EQ(tracker().getChain(chainId)->determineNextLeaderId(first), w3);
        SubTransaction trial(doc());
        // Within the trial the third wall autodetects again. Apart from the leader there is then
        // no fixed wall, so the lowest id wins and the first wall is next.
        AnalyticalCell::getCellFW(doc().getElement(w3))
            ->setAlignmentMethod(AnalyticalDirection::Horizontal, AnalyticalAlignmentMethod::Autodetect);
        EXPECT_EQ(tracker().getChain(chainId)->determineNextLeaderId(first), w1);
        trial.rollBack();
        // The wall that the rollback gave back is fixed again, and leads before the lower one that autodetects.
        EXPECT_EQ(tracker().getChain(chainId)->determineNextLeaderId(first), w3);
    });
}

TEST_F(Tracker, TheNextLeaderOfAChainIsThatOfTheCellsThatUndoAndRedoGaveBack) {
    allowChainStatusWarnings();
    const ElementId w1 = modelId(wall({0, 0, 0}, {10, 0, 0}));
    const ElementId w2 = modelId(wall({10, 0.4, 0}, {20, 0.4, 0}));
    const ElementId w3 = modelId(wall({20, 0.8, 0}, {30, 0.8, 0}));
    // The first wall is fixed and so leads throughout the test. What undo and redo alter is just
    // who comes second.
    project.set(w1, ParamId::wallHorizontalAlignmentMethod, 1);
    const int chainId = tracker().getChainId(w1);
    ASSERT_GE(chainId, 0);
    ASSERT_EQ(tracker().getChain(chainId)->getLeaderId(), w1);
    const auto nextLeader = [&] {
        return tracker().getChain(chainId)->determineNextLeaderId(*AnalyticalCell::getCell(doc(), w1));
    };
    // Fixing the highest wall leaves the lowest fixed one leading, but puts the highest next in line. With chains
    // switched off the edit leaves the chain itself alone, so that only the cells that undo and redo give back say so.
    for (const bool chainsOff : {true, false}) {
        SCOPED_TRACE(chainsOff ? "chains switched off" : "chains on");
        {
            // The mode is limited to this block, so the undo and redo below run with chains
            // switched on in both rounds.
            const ScopedDebugMode off(DisableAnalyticalChains, chainsOff);
            project.set(w3, ParamId::wallHorizontalAlignmentMethod, 1);
        }
        ASSERT_EQ(tracker().getChain(chainId)->getLeaderId(), w1);
        // The third wall is fixed and the second autodetects, so the third is next in spite of its
        // higher id. Once undone, both autodetect and the second is next.
        EXPECT_EQ(nextLeader(), w3);
        project.undo();
        EXPECT_EQ(nextLeader(), w2);
        project.redo();
        EXPECT_EQ(nextLeader(), w3);
        // The last undo also restores the starting state, so the second round begins with the
        // third wall autodetecting.
        project.undo();
        EXPECT_EQ(nextLeader(), w2);
    }
}

TEST_F(Tracker, OldDocumentsKeepTheirChainIdsAndTags) {
    allowChainStatusWarnings();
    const ElementId lower = column(0, 0);
    const ElementId upper = column(0.3, 0, 10, 20);
    // In the older layout the chain ids were stored as element ids, hence a map with ElementId on
    // both sides. Both columns are given chain 0.
    const Map<ElementId, ElementId> ids{{modelId(lower), ElementId{0}}, {modelId(upper), ElementId{0}}};

    StoredDocument file(doc());
    file.element(AnalyticalTrackUtil::getAnalyticalAutofixTrackerId(doc()))
        .remove("m_chainTagMap")
        .set("m_chainIdMap", ids);
    StoredObject& record = file.objectIn<AnalyticalColumnCell>(modelId(upper))["m_oAnalyticalChainRef"].object();
    // The tag 7 differs from the 0 in the tracker's map on purpose, so the checks can tell that
    // each value was read from its own old field.
    record.remove("m_chainTagId").set("m_chainTag", ElementId{7});
    continueWith(file.open());

    EXPECT_EQ(tracker().getChainId(modelId(lower)), 0);
    EXPECT_EQ(tracker().getChainId(modelId(upper)), 0);
    EXPECT_EQ(AnalyticalCell::getCell(&project.get(upper))->getChainRef()->getChainTag(), 7);
}

TEST_F(Tracker, AFileHoldsARecordsListsAsSetsAndADamagedOneOpensWithThemInOrder) {
    allowChainStatusWarnings();
    const ElementId left = modelId(column(0, 0));
    const ElementId right = modelId(column(20, 0));
    // The beam's ends lie on the tops of the two columns, which makes both their models its
    // leaders in plan and gives the record a list of two.
    const ElementId girder = modelId(beam({0, 0, 10}, {20, 0, 10}));
    const AnalyticalLeaderData* record = tracker().getAnalyticalLeaderData(girder);
    ASSERT_TRUE(record && record->hasLeader(true, left) && record->hasLeader(true, right));
    const AString saved = saveDocumentToBytes(doc());
    // Finds the girder's entry in the stored map, where item 0 of an entry is the key and item 1
    // the record. It throws when there is none, so that a test cannot pass by comparing an
    // untouched file.
    const auto recordInFile = [&](StoredDocument& file) -> StoredObject& {
        for (StoredValue& entry : file.element(tracker().getId())["m_autofixMap"].items()) {
            if (entry[0].as<ElementId>() == girder) {
                return entry[1].object();
            }
        }
        throw std::runtime_error("the girder has no record in the file");
    };

    StoredDocument asSets(saved);
    StoredObject& written = recordInFile(asSets);
    // The four lists of the record are replaced by real sets. As the bytes stay the same, a list
    // is stored just as a set would be.
    for (const bool xy : {true, false}) {
        const auto asSet = [](std::span<const ElementId> ids) { return IdSet(ids.begin(), ids.end()); };
        written.set(xy ? "m_xyLeaders" : "m_zLeaders", asSet(record->getLeaders(xy)))
            .set(xy ? "m_xyFollowers" : "m_zFollowers", asSet(record->getFollowers(xy)));
    }
    EXPECT_EQ(asSets.toBytes(), saved);

    StoredDocument damaged(saved);
    // The list is out of order and names one column twice, which a set could not hold. Opening has
    // to bring {right, left, right} to {left, right}.
    recordInFile(damaged).set("m_xyLeaders", Arr<ElementId>{right, left, right});
    continueWith(damaged.open());
    EXPECT_TRUE(
        std::ranges::equal(tracker().getAnalyticalLeaderData(girder)->getLeaders(true), Arr<ElementId>{left, right}));
    EXPECT_TRUE(tracker().getAnalyticalLeaderData(girder)->hasLeader(true, left));
}

TEST_F(Tracker, ARecordKeepsItsListsInOrderWhenTheIdsThatItNamesAreRenumbered) {
    project.edit("Record", [&] {
        AnalyticalLeaderData data(ElementId{40});
        data.addLeaders(true, {ElementId{12}, ElementId{15}, ElementId{20}});
        data.addFollower(false, ElementId{12});
        tracker().addEntryToAutofixMap(ElementId{40}, data);
    });
    // As a merge renumbers what collides with the other version's elements: to an id above all others, and here also
    // one onto an id that the list already holds.
    project.edit("Renumber", [&] {
        tracker().preTouchElement();
        // The ids {12, 15, 20} become {50, 15, 15}. Left as they are they would be out of order
        // and hold 15 twice, so the record has to be sorted and freed of duplicates, giving {15,
        // 50}.
        remapIds(tracker(), [](ElementId id) {
            return id == ElementId{12} ? ElementId{50} : id == ElementId{20} ? ElementId{15} : id;
        });
    });
    const AnalyticalLeaderData& record = *tracker().getAnalyticalLeaderData(ElementId{40});
    EXPECT_TRUE(std::ranges::equal(record.getLeaders(true), Arr<ElementId>{ElementId{15}, ElementId{50}}));
    EXPECT_TRUE(record.hasLeader(true, ElementId{50}));
    EXPECT_TRUE(std::ranges::equal(record.getFollowers(false), Arr<ElementId>{ElementId{50}}));
}

TEST_F(Tracker, AFileHoldsAChainMembersNeighboursAsASetAndADamagedOneOpensWithThemInOrder) {
    allowChainStatusWarnings();
    const ElementId lower = modelId(column(0, 0));
    const ElementId middle = modelId(column(0, 0, 10, 20));
    const ElementId upper = modelId(column(0, 0, 20, 30));
    const int chainId = tracker().getChainId(middle);
    ASSERT_GE(chainId, 0);
    // The middle column touches one column below and one above, so its list is the one with two
    // neighbours and thus with an order to check.
    const Arr<ElementId>& neighbors = tracker().getChain(chainId)->getChainInfo(middle)->m_neighborIds;
    ASSERT_EQ(IdSet(neighbors.begin(), neighbors.end()), (IdSet{lower, upper}));
    const AString saved = saveDocumentToBytes(doc());
    // Walks from the tracker through its array of chains, at the position that is the chain's id,
    // to the entry of the middle column in the chain's map, and returns the stored neighbours for
    // overwriting.
    const auto neighborsInFile = [&](StoredDocument& file) -> StoredValue& {
        StoredObject& autofix = file.element(tracker().getId());
        for (StoredValue& entry :
             autofix["m_oaChains"][static_cast<std::size_t>(chainId)].object()["m_chainMap"].items()) {
            if (entry[0].as<ElementId>() == middle) {
                return entry[1].object()["m_neighborIds"];
            }
        }
        throw std::runtime_error("the middle column has no entry in its chain in the file");
    };

    StoredDocument asSet(saved);
    neighborsInFile(asSet) = StoredValue(IdSet{lower, upper});
    EXPECT_EQ(asSet.toBytes(), saved);

    StoredDocument damaged(saved);
    // The highest id comes first and again last, so the opened list shows both whether it was
    // sorted and whether the duplicate went.
    neighborsInFile(damaged) = StoredValue(Arr<ElementId>{upper, lower, upper});
    continueWith(damaged.open());
    const AnalyticalChainInfo* opened = tracker().getChain(chainId)->getChainInfo(middle);
    ASSERT_NE(opened, nullptr);
    // The expected order is by id, found with min and max, so it does not rest on which of the two
    // models was made first.
    EXPECT_EQ(opened->m_neighborIds, (Arr<ElementId>{std::min(lower, upper), std::max(lower, upper)}));
}

TEST_F(Tracker, AChainMembersNeighboursStayInOrderWhenTheIdsThatTheyNameAreRenumbered) {
    allowChainStatusWarnings();
    const ElementId lower = modelId(column(0, 0));
    const ElementId middle = modelId(column(0, 0, 10, 20));
    const ElementId upper = modelId(column(0, 0, 20, 30));
    const AnalyticalChain* chain = tracker().getChain(tracker().getChainId(middle));
    ASSERT_NE(chain, nullptr);
    const ElementId first = std::min(lower, upper);
    const ElementId second = std::max(lower, upper);
    // As a merge renumbers what collides with the other version's elements: to an id above all others.
    const ElementId renumbered{second.value() + 1000};
    // The ids are changed in a copy, so the chain in the document is left alone and no edit is
    // needed.
    const Owner<AnalyticalChain> copy = cloneObject(*chain);
    // Just the lower of the two neighbour ids changes, to one above the other. In place the list
    // would read {renumbered, second}, so it has to be sorted again. The middle column's own id is
    // kept, and its entry can still be found by it.
    remapIds(*copy, [&](ElementId id) { return id == first ? renumbered : id; });
    const AnalyticalChainInfo* info = copy->getChainInfo(middle);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->m_neighborIds, (Arr<ElementId>{second, renumbered}));
}

TEST_F(Tracker, AnOldDocumentThatNamedPhysicalMembersNamesTheirModels) {
    allowChainStatusWarnings();
    const ElementId lower = column(0, 0);
    const ElementId upper = column(0.3, 0, 10, 20);
    StoredDocument file(doc());
    // Takes the models out and marks the file as one that has not been through this upgrade, so
    // that opening it runs the conversion and gives the columns their models.
    file.removeElement(modelId(lower)).removeElement(modelId(upper)).dropUpgrade("ConvertToAnalyticalModels");
    for (const ElementId post : {lower, upper}) {
        file.objectIn<StructColumnUserData>(post).remove("m_analyticalModelId");
    }
    // The record is keyed by the physical column, owned by it and names another one as follower.
    // The stored chain tags use the physical ids too, so everything that the tracker reads has to
    // be converted.
    AnalyticalLeaderData data(lower);
    data.addFollower(true, upper);
    file.element(AnalyticalTrackUtil::getAnalyticalAutofixTrackerId(doc()))
        .set("m_autofixMap", Map<ElementId, AnalyticalLeaderData>{{lower, data}})
        .remove("m_oaChains")
        .set("m_chainTagMap", Map<ElementId, int>{{lower, 4}, {upper, 4}});
    continueWith(file.open());

    // The entries have to move from the column to its model, not be doubled. The id of the model
    // is asked for again here, because the one from before belonged to a model taken out of the
    // file.
    EXPECT_EQ(tracker().getChainId(lower), -1);
    EXPECT_EQ(tracker().getChainId(modelId(lower)), 4);
    EXPECT_EQ(tracker().getChainId(modelId(upper)), 4);
    EXPECT_EQ(tracker().getAnalyticalLeaderData(lower), nullptr);
    const AnalyticalLeaderData* converted = tracker().getAnalyticalLeaderData(modelId(lower));
    ASSERT_NE(converted, nullptr);
    // The owner that the record itself stores has to be converted along with the key under which
    // it is filed.
    EXPECT_EQ(converted->getOwnerId(), modelId(lower));
}

TEST_F(Tracker, TheChainsOfAnOldDocumentThatNamedPhysicalMembersNameTheirModels) {
    allowChainStatusWarnings();
    const ElementId lower = column(0, 0);
    const ElementId upper = column(0.3, 0, 10, 20);
    const int chainId = tracker().getChainId(modelId(lower));
    ASSERT_GE(chainId, 0);
    const AnalyticalChain& chain = *tracker().getChain(chainId);
    ASSERT_EQ(chain.getMemberIds(), (IdSet{modelId(lower), modelId(upper)}));
    // Who leads is kept as a yes or no instead of an id, because after opening it is compared with
    // the ids of the models that the conversion gives.
    const bool lowerLeads = chain.getLeaderId() == modelId(lower);
    IdSet upperNeighbors;
    chain.getNeighborIds(modelId(upper), upperNeighbors);
    ASSERT_TRUE(upperNeighbors.contains(modelId(lower)));

    // The chain named the members, as its members' neighbours did; the level names no member.
    const Map<ElementId, ElementId> memberOfModel{{modelId(lower), lower}, {modelId(upper), upper}};
    // Rewrites a stored id in place from the model to its physical column, and leaves ids that
    // belong to neither column as they are.
    const auto asMember = [&](StoredValue& id) {
        const auto member = memberOfModel.find(id.as<ElementId>());
        id = StoredValue(member != memberOfModel.end() ? member->second : id.as<ElementId>());
    };
    StoredDocument file(doc());
    file.removeElement(modelId(lower)).removeElement(modelId(upper)).dropUpgrade("ConvertToAnalyticalModels");
    for (const ElementId post : {lower, upper}) {
        file.objectIn<StructColumnUserData>(post).remove("m_analyticalModelId");
    }
    StoredObject& autofix = file.element(AnalyticalTrackUtil::getAnalyticalAutofixTrackerId(doc()));
    autofix.set("m_autofixMap", Map<ElementId, AnalyticalLeaderData>{})
        .set("m_chainTagMap", Map<ElementId, int>{{lower, chainId}, {upper, chainId}});
    // The chain itself stays in the file under its old position, so the ids in the map above still
    // lead to it. Its leader, the keys of its members and their neighbours are turned back to
    // physical columns.
    StoredObject& stored = autofix["m_oaChains"][static_cast<std::size_t>(chainId)].object();
    asMember(stored["m_leaderId"]);
    for (StoredValue& entry : stored["m_chainMap"].items()) {
        asMember(entry[0]);
        StoredValue& neighbors = entry[1].object()["m_neighborIds"];
        for (StoredValue& neighbor : neighbors.items()) {
            asMember(neighbor);
        }
        // The level is added as a neighbour though it is not a member of the chain. The conversion
        // has no member model to put in its place and must drop it.
        neighbors.items().push_back(StoredValue(ground));
    }
    continueWith(file.open());

    const AnalyticalChain* converted = tracker().getChain(chainId);
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(converted->getMemberIds(), (IdSet{modelId(lower), modelId(upper)}));
    EXPECT_EQ(converted->getLeaderId(), modelId(lowerLeads ? lower : upper));
    IdSet neighbors;
    converted->getNeighborIds(modelId(upper), neighbors);
    EXPECT_TRUE(neighbors.contains(modelId(lower)));
    // Neither the level nor the physical column may be left among the neighbours; a leftover
    // physical id would name something that is no longer a member.
    EXPECT_FALSE(neighbors.contains(ground) || neighbors.contains(lower));
}

}  // namespace
}  // namespace trabeon
