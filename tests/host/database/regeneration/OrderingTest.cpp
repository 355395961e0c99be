// Which steps run in a pass, and in which order.
#include "Sheets.h"
#include "database/failures/HostFailures.h"
#include "database/regeneration/DoNothingStep.h"
#include "database/regeneration/ElementEvaluator.h"
#include "database/regeneration/SuspendAtomVerification.h"

namespace brelm::sheets {
namespace {

using Ordering = SheetFixture;
using Atoms = Arr<Atom>;

TEST_F(Ordering, StepsRunOnceInTheOrderOfTheirAtomsNotOfTheirElements) {
    Sheet& a = add();
    Sheet& b = add();
    Sheet& bystander = addSum({a.slot(9)});
    edit([&] {
        // Slot 1 of a needs b, whose slot 2 needs slot 3 of a, so neither sheet can be finished
        // before the other. With 5 in b's slot 0, slot 3 becomes 5, b's slot 2 becomes 10 and slot
        // 1 becomes 15.
        a.define(1, {b.slot(2), a.slot(3)});
        a.define(3, {b.slot(0)});
        b.define(2, {a.slot(3), b.slot(0)});
    });

    edit([&] { b.set(0, 5); });

    EXPECT_EQ(slotSteps(), (Atoms{a.slot(3), b.slot(2), a.slot(1)}));
    EXPECT_EQ(a.get(1), 15);
    EXPECT_FALSE(trace.ranStepOf(bystander.getId()));
}

TEST_F(Ordering, AnOrderOnlyParentOrdersAndNeverTriggers) {
    Sheet& a = add();
    edit([&] {
        // The second list holds parents that are waited for but neither summed nor able to wake
        // the step. Slot 1 thus runs after slot 3 when slot 0 changes, and sleeps when slot 3
        // changes through slot 9 alone.
        a.define(1, {a.slot(0)}, {a.slot(3)});
        a.define(2, {a.slot(0), a.slot(9)});
        a.define(3, {a.slot(2)});
    });

    edit([&] { a.set(0, 1); });
    EXPECT_EQ(slotSteps(), (Atoms{a.slot(2), a.slot(3), a.slot(1)}));
    edit([&] { a.set(9, 1); });
    EXPECT_EQ(slotSteps(), (Atoms{a.slot(2), a.slot(3)}));
}

TEST_F(Ordering, NewStepsAndStepsWithOtherParentsRunAndNoOthers) {
    Sheet& source = add();
    edit([&] {
        source.set(0, 3);
        source.set(1, 4);
    });
    Sheet& sum = addSum({source.slot(0)});
    EXPECT_EQ(trace.getAtoms(), (Atoms{sum.slot(0), Atom::element(sum.getId())}));

    // No value changes here: the step runs because it is new.
    edit([&] { sum.define(1, {source.slot(0), source.slot(1)}); });
    EXPECT_EQ(slotSteps(), Atoms{sum.slot(1)});
    // The same parents in another order, with one more that gives order alone, are no reason to
    // run. A different summed parent, as in the next edit, is one.
    edit([&] { sum.define(1, {source.slot(1), source.slot(0)}, {source.slot(7)}); });
    EXPECT_EQ(trace.getAtoms(), Atoms{});
    edit([&] { sum.define(0, {source.slot(1)}); });
    EXPECT_EQ(slotSteps(), Atoms{sum.slot(0)});
    // Slot 0 now holds 4 from the source's slot 1, and slot 1 still holds 3 + 4 = 7.
    EXPECT_EQ(sum.getTotal(), 11);
}

TEST_F(Ordering, AnEvaluatorRunsEveryStepOfWhatItTracksAndForgetsIt) {
    Sheet& source = add();
    Sheet& tracked = addSum({source.slot(0)});
    Sheet& bystander = addSum({source.slot(0)});
    Sheet& deleted = addSum({source.slot(0)});
    edit([&] {
        ElementEvaluator evaluator(doc);
        evaluator.addElementToTrack(tracked.getId());
        evaluator.addElementToTrack(deleted.getId());
        // Deleted after it was tracked, so the evaluator holds an id without an element when it
        // evaluates, and must still return Ok.
        doc.deleteElements({deleted.getId()});
        // Drops what the trace holds so far, so that the checks below see what runs from
        // evaluate() on.
        trace.clear();
        EXPECT_EQ(evaluator.evaluate(), Err::Ok);
        EXPECT_TRUE(evaluator.getTrackedElements().empty());
    });
    // Nothing that the sums add up was touched, so only the tracked one ran.
    EXPECT_TRUE(trace.ranStepOf(tracked.getId()));
    EXPECT_FALSE(trace.ranStepOf(bystander.getId()));
}

TEST_F(Ordering, AStepWakesItsChildrenOnlyIfItDidSomething) {
    struct Case {
        const char* name;
        bool changesValue;
        std::function<void(RegenStep&)> action;
        bool wakesChild;
    };
    const auto touchOwnAtom = [&](RegenStep& step) { doc.markAtomTouched(step.getAtom()); };
    const Case cases[] = {
        {"pre-touches", true, [](RegenStep&) {}, true},
        {"pre-touches nothing", false, [](RegenStep&) {}, false},
        {"opts out", false, &RegenStep::setStepAlwaysNonConstant, true},
        {"touches its own atom", false, touchOwnAtom, true},
        {"marks did-nothing over all", true,
         [&](RegenStep& step) {
             step.setStepAlwaysNonConstant();
             touchOwnAtom(step);
             // Outweighs both calls above and the changed value too: the middle sheet goes from 0
             // to 1, yet its child sleeps.
             step.setStepDidNothing();
         },
         false},
    };
    // Fresh sheets for each case keep the values and scripts of one case out of the next.
    for (const Case& c : cases) {
        Sheet& source = add();
        Sheet& middle = addSum({source.slot(0)});
        Sheet& child = addSum({middle.slot(0)});
        // The script runs besides the sum, not in place of it, so the middle sheet still takes the
        // source's value. It keeps a reference to c, which stays valid because the cases outlive
        // the loop.
        script.onExecute[middle.slot(0)] = [&c](RegenStep& step) { return c.action(step), Err::Ok; };

        edit([&] { source.set(0, c.changesValue ? 1 : 0); });

        EXPECT_EQ(trace.countRuns(middle.slot(0)), 1) << c.name;
        EXPECT_EQ(trace.ranStepOf(child.getId()), c.wakesChild) << c.name;
        EXPECT_EQ(middle.get(0), c.changesValue ? 1 : 0) << c.name;
    }
}

// Its pre-touch of its own element has the element asked for its steps again, in a pass of its own.
TEST_F(Ordering, AStepThatDidNothingHasItsOwnElementSurveyedOnlyByName) {
    struct Case {
        const char* name;
        std::function<void(RegenStep&)> action;
        int passes;
    };
    const auto preTouchOwn = [&](RegenStep& step) { doc.preTouchElement(step.getElementId()); };
    const auto markDidNothing = [](RegenStep& step) { step.setStepDidNothing(); };
    // Set anew in each round before the edit. The last case reads it through a reference when its
    // step runs, since the sheet does not exist yet while the table is built.
    Sheet* other = nullptr;
    const Case cases[] = {
        {"pre-touches nothing", [](RegenStep&) {}, 1},
        {"pre-touches its element", preTouchOwn, 2},
        {"pre-touches its element and marks did-nothing",
         [&](RegenStep& step) { preTouchOwn(step), markDidNothing(step); }, 1},
        {"also asks for its survey by name",
         [&](RegenStep& step) {
             preTouchOwn(step);
             // A survey asked for by name is kept when the step then marks that it did nothing,
             // whereas the pre-touch alone is withdrawn. Hence 2 passes here and 1 in the case
             // before.
             doc.getRegenerator().surveyElement(step.getElementId());
             markDidNothing(step);
         },
         2},
        {"pre-touches another element and marks did-nothing",
         [&](RegenStep& step) { doc.preTouchElement(other->getId()), markDidNothing(step); }, 2},
    };
    for (const Case& c : cases) {
        Sheet& source = add();
        Sheet& middle = addSum({source.slot(0)});
        other = &add();
        script.onExecute[middle.slot(0)] = [&c](RegenStep& step) { return c.action(step), Err::Ok; };

        // The value stays as it was, so only the step can pre-touch anything.
        edit([&] { source.set(0, 0); });
        EXPECT_EQ(trace.countRuns(middle.slot(0)), 1) << c.name;
        EXPECT_EQ(trace.getPassCount(), c.passes) << c.name;
    }
}

TEST_F(Ordering, ASkippedStepWakesNobodyUnlessItsAtomWasTouched) {
    Sheet& source = add();
    Sheet& middle = addSum({source.slot(0)});
    Sheet& child = addSum({middle.slot(0)});
    // Skipping the middle step also cuts off its child when the source changes. Setting the middle
    // slot by hand touches the atom itself, and that wakes the child without the middle step.
    script.skipped = {middle.slot(0)};

    edit([&] { source.set(0, 1); });
    EXPECT_EQ(slotSteps(), Atoms{});
    edit([&] { middle.set(0, 2); });
    EXPECT_EQ(slotSteps(), Atoms{child.slot(0)});
}

TEST_F(Ordering, TheElementAtomChangesAfterAllStepsOfItsElement) {
    Sheet& a = add();
    edit([&] {
        a.define(1, {a.slot(0)});
        a.define(2, {a.slot(1)});
    });
    Sheet& reader = addSum({Atom::element(a.getId())});

    // The 2 passes from slot 0 through slots 1 and 2, and the reader adds up all three to 6. Had
    // it run before the last of them, it would hold less or have to run twice.
    edit([&] { a.set(0, 2); });
    EXPECT_EQ(reader.get(0), 6);
    EXPECT_EQ(trace.countRuns(reader.slot(0)), 1);

    // Also through an atom that nobody declares.
    edit([&] { a.markAtomTouched(AtomKind::gridTrackerKick); });
    EXPECT_EQ(trace.getAtoms(), (Atoms{Atom::element(a.getId()), reader.slot(0)}));
}

TEST_F(Ordering, ATouchFromAStepWakesLaterStepsOfTheSamePass) {
    Sheet& source = add();
    Sheet& toucher = addSum({source.slot(0)});
    Sheet& far = add();
    Sheet& farSum = addSum({far.slot(0)});
    Atoms seen;
    // No declared parent ties the far sheet to the toucher. The touch made while the toucher runs
    // is what wakes the far sum, still in the same pass.
    script.onExecute[toucher.slot(0)] = [&](RegenStep&) { return far.set(0, 7), Err::Ok; };
    script.onExecute[farSum.slot(0)] = [&](RegenStep&) {
        // Taken while the far sum is running, so its own atom is not among the changed ones yet.
        seen = doc.getRegenStepRepository()->getChangedAtoms();
        return Err::Ok;
    };

    edit([&] { source.set(0, 1); });

    EXPECT_EQ(farSum.get(0), 7);
    EXPECT_EQ(seen, (Atoms{source.slot(0), toucher.slot(0), far.slot(0)}));
}

TEST_F(Ordering, ATouchThatComesTooLateStartsAnotherPass) {
    Sheet& a = add();
    edit([&] {
        a.define(1, {a.slot(0), a.slot(5)});
        a.define(2, {a.slot(1)});
    });
    script.onExecute[a.slot(2)] = [&](RegenStep&) {
        // Slot 1 has run by now, so a change of slot 5 has to wait for a second pass. The
        // condition lets this happen once; without it each pass would ask for the next.
        if (a.get(5) == 0) {
            a.set(5, 10);
        }
        return Err::Ok;
    };
    edit([&] { a.set(0, 1); });
    EXPECT_EQ(slotSteps(), (Atoms{a.slot(1), a.slot(2), a.slot(1), a.slot(2)}));
    // Slot 0 holds 1, slot 5 holds 10, and slots 1 and 2 hold 11 each.
    EXPECT_EQ(a.getTotal(), 33);

    // Touches a parent of its own step at each run, so the passes find no end and the edit is
    // rolled back. The total of 33 shows that slot 6 and the new slot 0 went with it.
    script.onExecute[a.slot(2)] = [&](RegenStep&) { return doc.markAtomTouched(a.slot(1)), a.store(6, 1), Err::Ok; };
    EXPECT_EQ(tryEdit([&] { a.set(0, 2); }), TransactionStatus::rolledBack);
    EXPECT_TRUE(doc.getFailureLog().has(RegenerationFailures::DoesNotSettle));
    EXPECT_EQ(a.getTotal(), 33);
}

TEST_F(Ordering, ACycleIsAnErrorThatNamesItsAtoms) {
    Sheet& a = add();
    Sheet& b = addSum({a.slot(0)});
    Sheet& below = addSum({b.slot(0)});

    // The loop closes through a parent that gives order alone: a waits for b, and b sums a. The
    // sheet below hangs on the loop without being part of it, so the message leaves it out.
    EXPECT_EQ(tryEdit([&] { a.define(0, {a.slot(1)}, {b.slot(0)}); }), TransactionStatus::rolledBack);

    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].getFailingElements(), (IdSet{a.getId(), b.getId()}));
    EXPECT_NE(messages()[0].getText().find(toString(b.slot(0)) + " -> " + toString(a.slot(0))), AString::npos);
    // The rollback has removed the definition with the cycle, so slot 0 takes a plain value again
    // and passes it down.
    edit([&] { a.set(0, 4); });
    EXPECT_EQ(below.get(0), 4);
}

TEST_F(Ordering, AppearancesMayDependOnEachOther) {
    Sheet& a = add();
    Sheet& b = add();
    // If an element's atom waited for its appearance, these parents would close a loop: each sheet
    // would wait for the other's appearance. The edit passes because appearances stay out of that
    // wait.
    script.appearanceParents[a.getId()] = {Atom::element(a.getId()), Atom::element(b.getId())};
    script.appearanceParents[b.getId()] = {Atom::element(a.getId())};
    // Has both sheets asked for their steps again, now that the script names the parents of their
    // appearances.
    edit([&] {
        a.preTouchElement();
        b.preTouchElement();
    });

    edit([&] { a.set(0, 1); });
    EXPECT_EQ(trace.countRuns({AtomKind::appearance, b.getId()}), 1);
    EXPECT_EQ(trace.countRuns(Atom::element(a.getId())), 1);
}

class Wildcards : public SheetFixture {
protected:
    // The pattern and the script must be in place before the edit, since defining the slot is what
    // enrolls the step with its watch. Its empty parent list leaves the watch as what can wake it.
    void watch(const Atom& pattern) {
        script.wildcards[watcher.slot(0)] = {pattern};
        script.onExecute[watcher.slot(0)] = [this](RegenStep&) {
            const Atoms& changed = doc.getRegenStepRepository()->getChangedAtoms();
            // Inserted rather than assigned, so that the atoms of an earlier run in the same edit
            // stay when the watcher runs again.
            seen.insert(changed.begin(), changed.end());
            return Err::Ok;
        };
        edit([&] { watcher.define(0, {}); });
    }
    // Counts the watcher's runs within this one edit. What an earlier edit gathered in seen is
    // dropped first, and watch() must have been called before.
    int runsAfter(const std::function<void()>& action) {
        seen.clear();
        edit(action);
        return trace.countRuns(watcher.slot(0));
    }

    Sheet& watcher = add();
    Set<Atom> seen;
};

TEST_F(Wildcards, MatchByClassKindAndIndexAndAskTheStep) {
    Sheet& plain = add();
    Sheet& watched = add<WatchedSheet>();
    Sheet& refused = add<WatchedSheet>();
    // Matches the pattern by class, kind and index as the watched sheet does, but the step itself
    // is asked as well and turns it down.
    script.refused = {refused.getId()};
    watch(Atom::wildcard(AtomKind::position, WatchedSheet::kClass, ElementId{2}));

    EXPECT_EQ(runsAfter([&] { watched.set(2, 1); }), 1);
    EXPECT_EQ(runsAfter([&] { watched.set(3, 1); }), 0);
    EXPECT_EQ(runsAfter([&] { plain.set(2, 1); }), 0);
    EXPECT_EQ(runsAfter([&] { refused.set(2, 1); }), 0);

    ElementId added;
    // A new sheet of the watched class wakes the watcher although no slot 2 was set. A deleted one
    // does so too, unless the step refuses it.
    EXPECT_EQ(runsAfter([&] { added = add<WatchedSheet>().getId(); }), 1);
    EXPECT_TRUE(seen.contains(Atom::element(added)));
    EXPECT_EQ(runsAfter([&] { doc.deleteElementAndChildren(added); }), 1);
    EXPECT_EQ(runsAfter([&] { doc.deleteElementAndChildren(refused.getId()); }), 0);
}

// The watches are filed by class once in a pass: elements of two classes changed together each meet only theirs.
TEST_F(Wildcards, AnElementMeetsTheWatchesOfItsClassAndItsBasesAlone) {
    Sheet& plain = add();
    Sheet& watched = add<WatchedSheet>();
    const Atom broad = watcher.slot(1);
    // A watch on the base class takes in the derived one, so a changed WatchedSheet wakes both
    // watches. The watcher is a Sheet as well, but a change of its own slot 2 does not wake its
    // own watch.
    script.wildcards[broad] = {Atom::wildcard(AtomKind::position, Sheet::kClass, ElementId{2})};
    edit([&] { watcher.define(1, {}); });
    watch(Atom::wildcard(AtomKind::position, WatchedSheet::kClass, ElementId{2}));

    const struct {
        const char* what;
        std::function<void()> action;
        int narrowRuns;
        int broadRuns;
    } cases[] = {
        {"plain", [&] { plain.set(2, 1); }, 0, 1},
        {"watched", [&] { watched.set(2, 1); }, 1, 1},
        {"both", [&] { plain.set(2, 2), watched.set(2, 2); }, 1, 1},
        {"the watcher itself", [&] { watcher.set(2, 1); }, 0, 0},
        {"neither watched index", [&] { plain.set(3, 1), watched.set(3, 1); }, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(runsAfter(c.action), c.narrowRuns);
        EXPECT_EQ(trace.countRuns(broad), c.broadRuns);
    }
}

// A watch that comes within a pass, as its owner is enrolled there, takes a place among the watches of its kind ahead
// of one that the pass has filed for a class already. The pass files them again, so that a sheet of that class changed
// afterwards still wakes the watch that it matches, and is not asked about the one that came.
TEST_F(Wildcards, TheWatchesAreFiledAgainWhenOneComesWithinAPass) {
    Sheet& early = add();
    Sheet& trigger = add();
    Sheet& late = add();
    Sheet& other = add();
    const Atom broad = other.slot(1);
    const Atom narrow = watcher.slot(0);
    script.wildcards[broad] = {Atom::wildcard(AtomKind::position, Sheet::kClass, ElementId{3})};
    edit([&] {
        other.define(1, {});
        watcher.define(0, {});
        // Ties the watcher to the trigger, so that a change of slot 4 there has the watcher
        // enrolled in the middle of the pass.
        watcher.define(7, {trigger.slot(4)});
    });
    // The watcher is enrolled again when the trigger changes, and then declares the new watch, which lies ahead of the
    // other sheet's, as the watcher's id is the lower. The early sheet has the watches filed for its class before.
    script.wildcards[narrow] = {Atom::wildcard(AtomKind::position, WatchedSheet::kClass, ElementId{6})};
    edit([&] {
        early.set(5, 1);
        trigger.set(4, 1);
        late.set(3, 1);
    });
    // The late sheet's slot 3 matches the watch on Sheet. Were the places filed before the new
    // watch came still in use, this run could be missed.
    EXPECT_EQ(trace.countRuns(broad), 1);
}

TEST_F(Wildcards, AWatcherRunsOnceAfterAllItWatchesAndMissesNoLateChange) {
    Sheet& first = add<WatchedSheet>();
    Sheet& second = add<WatchedSheet>();
    // The second sheet is watched too and changes as a result of the first. The watcher must wait
    // for it, and so finds its slot 1 among the changed atoms in a single run.
    edit([&] { second.define(1, {Atom::element(first.getId())}); });
    watch(Atom::wildcard(AtomKind::element, WatchedSheet::kClass));
    EXPECT_EQ(runsAfter([&] { first.set(0, 1); }), 1);
    EXPECT_TRUE(seen.contains(second.slot(1)));

    // A step below the watcher touches a watched element.
    Sheet& third = add<WatchedSheet>();
    Sheet& below = add();
    // Runs after the watcher by order alone, so its touch of the third sheet comes too late for
    // the first run and costs a second one. That second run does not wake this step again, which
    // ends the exchange.
    edit([&] { below.define(0, {first.slot(0)}, {watcher.slot(0)}); });
    script.onExecute[below.slot(0)] = [&](RegenStep&) { return third.set(4, 1), Err::Ok; };
    EXPECT_EQ(runsAfter([&] { first.set(0, 2); }), 2);
    EXPECT_TRUE(seen.contains(third.slot(4)));
}

TEST_F(Ordering, APropagatedStepTakesItsPlaceInTheOrderForOnePass) {
    Sheet& source = add();
    Sheet& member = addSum({source.slot(0)});
    Sheet& other = add();
    // Without the tie nothing would make the reader wait for the member.
    Sheet& reader = addSum({source.slot(0), other.slot(1)});
    script.onPropagate = [&](Sheet&, const Atom& atom, RegenStepRepository& repository) {
        // The comparison comes first, so the step is added when the member's atom is offered and
        // for no other. It stands for a slot that the reader sums, which is what makes the reader
        // wait.
        return atom == member.slot(0) && repository.addStep(std::make_unique<DoNothingStep>(other.slot(1)));
    };

    edit([&] { source.set(0, 1); });
    EXPECT_EQ(slotSteps(), (Atoms{member.slot(0), other.slot(1), reader.slot(0)}));

    // The atom that it was added for stays as it is.
    edit([&] { source.set(0, 1); });
    EXPECT_EQ(slotSteps(), (Atoms{member.slot(0), reader.slot(0)}));
    // The added step lasted for its own pass: now the slot changes by hand, and its reader alone
    // runs.
    edit([&] { other.set(1, 1); });
    EXPECT_EQ(slotSteps(), Atoms{reader.slot(0)});
}

TEST_F(Ordering, AStepOfferedByManyAtomsIsMadeOnceAndWaitsForThemAll) {
    Sheet& source = add();
    Sheet& first = addSum({source.slot(0)});
    Sheet& second = addSum({source.slot(0)});
    Sheet& shared = add();
    int made = 0;
    script.onPropagate = [&](Sheet&, const Atom& atom, RegenStepRepository& repository) {
        // Two atoms offer the same step, but the maker is called for the first offer alone. The
        // second still counts as something to wait for, so the shared slot comes after both sums.
        return (atom == first.slot(0) || atom == second.slot(0)) &&
               repository.addStep(shared.slot(1), [&]() -> Owner<RegenStep> {
                   ++made;
                   return std::make_unique<DoNothingStep>(shared.slot(1));
               });
    };

    edit([&] { source.set(0, 1); });
    EXPECT_EQ(made, 1);
    EXPECT_EQ(slotSteps(), (Atoms{first.slot(0), second.slot(0), shared.slot(1)}));
}

TEST_F(Ordering, APropagatedStepThatIsAskedForAgainAfterItRanRunsInTheNextPass) {
    Sheet& a = add();
    Sheet& b = add();
    edit([&] { a.define(2, {a.slot(1)}); });
    script.onPropagate = [&](Sheet& sheet, const Atom& atom, RegenStepRepository& repository) {
        // Slot 0 of either sheet asks for the same step. The script below sets the one in b after
        // that step has run, so the request goes to a second pass, where b holds 1 and nothing
        // more is set.
        return atom == sheet.slot(0) && repository.addStep(std::make_unique<DoNothingStep>(a.slot(1)));
    };
    script.onExecute[a.slot(2)] = [&](RegenStep&) {
        if (b.get(0) == 0) {
            b.set(0, 1);
        }
        return Err::Ok;
    };

    edit([&] { a.set(0, 1); });
    EXPECT_EQ(slotSteps(), (Atoms{a.slot(1), a.slot(2), a.slot(1), a.slot(2)}));
}

TEST_F(Ordering, AnAtomIsOfferedToItsElementAndItsChildrenWhoCanQueryThePass) {
    Sheet& source = add();
    Sheet& child = addSum({source.slot(0)});
    addSum({source.slot(1)});
    Arr<ElementId> offeredTo;
    script.onPropagate = [&](Sheet& sheet, const Atom& atom, RegenStepRepository& repository) {
        if (atom == source.slot(0)) {
            offeredTo.push_back(sheet.getId());
        } else if (atom == child.slot(0)) {
            EXPECT_TRUE(repository.isTouched(source.slot(0)));
            // An atom is offered before its step has run: it is scheduled, but neither touched nor
            // changed. The source's slot was set by hand, so it is touched and has no step.
            EXPECT_TRUE(repository.isScheduled(atom) && !repository.isTouched(atom) && !repository.hasChanged(atom));
            EXPECT_EQ(repository.findStep(atom)->getAtom(), atom);
            EXPECT_EQ(repository.findStep(source.slot(0)), nullptr);
            // An atom that has a step already takes no second one, and addStep() answers false.
            EXPECT_FALSE(repository.addStep(std::make_unique<DoNothingStep>(atom)));
        }
        return false;
    };

    edit([&] { source.set(0, 1); });
    EXPECT_EQ(offeredTo, (Arr<ElementId>{source.getId(), child.getId()}));
}

TEST_F(Ordering, AnAmbiguousStepGivesWayInACycle) {
    Sheet& a = add();
    edit([&] { a.define(1, {a.slot(0), a.slot(2)}); });
    for (const bool ambiguous : {true, false}) {
        script.onPropagate = [&](Sheet&, const Atom& atom, RegenStepRepository& repository) {
            // Slot 1 sums slot 2, and this step makes slot 2 wait for slot 1, which closes a loop.
            // An ambiguous step is dropped to open it; otherwise the edit is rolled back.
            auto step = std::make_unique<DoNothingStep>(a.slot(2), Atoms{a.slot(1)});
            step->setAmbiguous(ambiguous);
            return atom == a.slot(1) && repository.addStep(std::move(step));
        };
        EXPECT_EQ(tryEdit([&] { a.set(0, 3); }) == TransactionStatus::committed, ambiguous);
        EXPECT_EQ(trace.countRuns(a.slot(2)), 0);
        // The first round gives 3 + 0. The second is rolled back to that same state, so 3 holds
        // for both.
        EXPECT_EQ(a.get(1), 3);
    }
}

TEST_F(Ordering, TheChildrenOfAHubAreLeftAloneUntilItChanges) {
    Sheet& source = add();
    Sheet& hub = addSum({source.slot(0)});
    Sheet& near = add();
    Sheet* last = nullptr;
    edit([&] {
        for (int i = 0; i < 500; ++i) {
            last = &addSum({hub.slot(0)});
        }
        near.define(0, {last->slot(0), source.slot(0)});
    });

    script.surveys = 0;
    // The value stays 0, so the hub runs without changing, and its 500 children must not be asked
    // for their steps.
    edit([&] { source.set(0, 0); });
    EXPECT_LT(script.surveys, 10);

    edit([&] { source.set(0, 2); });
    // The source wakes this sheet at once, but it must also wait for the hub's last child, which
    // joins later. Then 2 + 2 gives 4; too early a run would give 2.
    EXPECT_EQ(near.get(0), 4);
    EXPECT_EQ(trace.countRuns(near.slot(0)), 1);
}

TEST_F(Ordering, AnObserverHearsOfUndeclaredTouchesUnlessTheyAreAnnounced) {
    struct Verifier : RegenObserver {
        using RegenObserver::RegenObserver;
        void onUnexpectedTouch(const Atom& atom) override { atoms.push_back(atom); }
        Atoms atoms;
    } verifier{doc};
    Sheet& a = add();

    edit([&] {
        a.set(0, 1);
        const CollectedAtoms collected{doc};
        doc.markAtomTouched(a.slot(7));
        // Announces what was collected up to here, which is slot 7. Slot 8 is touched afterwards
        // and is reported, and in the next edit slot 7 is reported too, as the announcement has
        // run out.
        SuspendAtomVerification::untilNextRegeneration(doc, collected.markedAtoms());
        doc.markAtomTouched(a.slot(8));
    });
    edit([&] { doc.markAtomTouched(a.slot(7)); });

    EXPECT_EQ(verifier.atoms, (Atoms{a.slot(8), a.slot(7)}));
}

// A pass keeps the room of its graph for the next, up to the size of an edit's usual pass.
TEST_F(Ordering, APassLargerThanTheRoomThatPassesKeepRunsInOrderAndSoDoesTheNext) {
    constexpr int kSlots = 5000;
    Sheet& a = add();
    edit([&] {
        for (int i = 1; i < kSlots; ++i) {
            // Each slot sums the one before it, so the 4999 steps have a single valid order and
            // the first value must arrive unchanged at the end.
            a.define(i, {a.slot(i - 1)});
        }
    });
    Atoms chain;
    for (int i = 1; i < kSlots; ++i) {
        chain.push_back(a.slot(i));
    }

    edit([&] { a.set(0, 7); });
    EXPECT_EQ(slotSteps(), chain);
    EXPECT_EQ(a.get(kSlots - 1), 7);

    // Sums the end and the middle of the chain, so it has to come last although one of its parents
    // is ready halfway: 2 + 2 gives 4.
    Sheet& sum = addSum({a.slot(kSlots - 1), a.slot(kSlots / 2)});
    edit([&] { a.set(0, 2); });
    chain.push_back(sum.slot(0));
    EXPECT_EQ(slotSteps(), chain);
    EXPECT_EQ(sum.get(0), 4);
}

TEST_F(Ordering, ThePassesOfOneEditAfterALargeOneRunInOrder) {
    // The first pass runs a long chain; a callback then starts a short one in a second pass, and the long one runs
    // again in a third, each in the room that the first took.
    constexpr int kSlots = 5000;
    Sheet& a = add();
    Sheet& b = add();
    edit([&] {
        for (int i = 1; i < kSlots; ++i) {
            a.define(i, {a.slot(i - 1)});
        }
        b.define(1, {b.slot(0)});
        b.define(2, {b.slot(1)});
    });
    Atoms chain;
    for (int i = 1; i < kSlots; ++i) {
        chain.push_back(a.slot(i));
    }

    edit([&] {
        a.set(0, 7);
        post([&] {
            b.set(0, 3);
            // Posted from within the first callback, so it is run after the pass that b's change
            // needs. The expected order is therefore the long chain, the two steps of b and the
            // long chain again.
            post([&] { return a.set(0, 8), Err::Ok; });
            return Err::Ok;
        });
    });
    Atoms expected = chain;
    expected.push_back(b.slot(1));
    expected.push_back(b.slot(2));
    expected.insert(expected.end(), chain.begin(), chain.end());
    EXPECT_EQ(slotSteps(), expected);
    EXPECT_EQ(a.get(kSlots - 1), 8);
    EXPECT_EQ(b.get(2), 3);
}

}  // namespace
}  // namespace brelm::sheets
