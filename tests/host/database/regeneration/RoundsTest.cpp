// What happens between and after passes, and how regeneration comes through undo, rollback, deletion and opening.
#include <random>

#include "Sheets.h"
#include "database/Setter.h"
#include "database/failures/HostFailures.h"
#include "database/files/DocumentFile.h"
#include "database/helpers/RegenHelper.h"
#include "database/regeneration/AfterExecutionCallback.h"
#include "database/regeneration/RegenPreparation.h"
#include "database/regeneration/Regenerator.h"
#include "foundation/Cloning.h"
#include "foundation/Exceptions.h"
#include "foundation/ScopeGuard.h"

namespace brelm::sheets {
namespace {

std::function<void(const Arr<Atom>&)> g_prepare;
const RegenPreparation kScriptedPreparation{"Test", [](ADocument&, const Arr<Atom>& atoms) {
                                                if (g_prepare) {
                                                    g_prepare(atoms);
                                                }
                                            }};

/// Shows slot 0 of one sheet, and is finished again when slot 1 changes.
class Gauge : public Element {
public:
    static const PersistentClass<Gauge, Element> kClass;

    bool isAtomic() const override { return true; }
    void getParentsAtomic(Arr<Atom>& parents) const override { parents.emplace_back(AtomKind::position, sheetId, 0); }
    // The slot is stored before the result is chosen, so a negative value is shown even though the
    // call returns Failed: -1 in slot 0 makes shown -1.
    Err regenAtomic() override {
        setField(*this, shown, getDocument().require<Sheet>(sheetId).get(0));
        return shown < 0 ? Err::Failed : Err::Ok;
    }
    Err finishOrGetParents(Arr<Atom>* parents) override {
        // Naming slot 1 here, and not in getParentsAtomic, ties it to the finishing alone. A call
        // without a list is the finishing itself, and is counted.
        if (parents) {
            parents->emplace_back(AtomKind::position, sheetId, 1);
        } else {
            ++finishings;
        }
        return Err::Ok;
    }

    ElementId sheetId;
    int shown = 0;
    int finishings = 0;
    int announcements = 0;
};

struct GaugeRegenHelper : RegenHelper {
    using RegenHelper::RegenHelper;
    void preRegenUpdate() override { ++getElement<Gauge>().announcements; }
};

const PersistentClass<Gauge, Element> Gauge::kClass{"TestGauge",
                                                    {field("sheetId", &Gauge::sheetId), field("shown", &Gauge::shown)}};
const HelperFactory<RegenHelper, Gauge, GaugeRegenHelper> kGaugeRegenHelper;

class Rounds : public SheetFixture {
protected:
    // The order of these members matters, since the formula of sum names a slot of source. Each
    // test starts with slot 0 of sum following slot 0 of source.
    Sheet& source = add();
    Sheet& sum = addSum({source.slot(0)});
};

TEST_F(Rounds, CallbacksRunInOrderAfterThePassAndThePostUpdateAfterAll) {
    Arr<AString> log;
    script.onExecute[sum.slot(0)] = [&](RegenStep&) {
        log.push_back("step");
        // Only the pass that sees 1 posts callbacks. The first of them sets 2, so the second pass
        // posts nothing and the rounds end.
        if (source.get(0) == 1) {
            post([&] { return log.push_back("first"), source.set(0, 2), Err::Ok; });
            post([&] { return log.push_back("second"), addSum({sum.slot(0)}), Err::Ok; });
        }
        return Err::Ok;
    };
    script.onPostRegen = [&](Sheet& sheet, const IdSet& changedIds) {
        if (&sheet == &sum) {
            log.push_back("post " + std::to_string(changedIds.size()));
        }
    };

    edit([&] { source.set(0, 1); });

    // The 3 counts source, sum and the sheet that the second callback added. The post-update is
    // logged once although two passes ran.
    EXPECT_EQ(log, (Arr<AString>{"step", "first", "second", "step", "post 3"}));
    EXPECT_EQ(doc.getAll<Sheet>().back()->get(0), 2);
}

TEST_F(Rounds, ACallbackMayRegenerateAndThePostUpdateMayTouch) {
    int seen = 0;
    script.onPostRegen = [&](Sheet&, const IdSet&) {
        if (source.get(0) == 1) {
            source.set(0, 2);
        }
    };
    edit([&] {
        post([&] {
            source.set(0, 1);
            const Err result = doc.regenerate();
            // Read inside the callback, sum already holds the 1 of the nested regeneration. The 2
            // comes later, from the touch in the post-update, which must bring another pass.
            seen = sum.get(0);
            return result;
        });
    });
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(sum.get(0), 2);
}

TEST_F(Rounds, APreparationHearsOfTouchesAndChangesOutsideThePass) {
    Arr<Arr<Atom>> heard;
    const ScopedValue preparing{g_prepare, [&](const Arr<Atom>& atoms) {
                                    EXPECT_FALSE(doc.isInRegen());
                                    heard.push_back(atoms);
                                }};
    edit([&] { source.set(0, 1); });

    // The first call brings just the slot that set() marked. The second lists both changed sheets,
    // each with its element atom ahead of its slot.
    const Arr<Atom> changed{Atom::element(source.getId()), source.slot(0), Atom::element(sum.getId()), sum.slot(0)};
    EXPECT_EQ(heard, (Arr<Arr<Atom>>{{source.slot(0)}, changed}));
}

TEST_F(Rounds, AControlRegeneratesAsAWholeAndItsFailureIsSilent) {
    edit([&] { source.set(0, 2); });
    auto made = std::make_unique<Gauge>();
    made->sheetId = source.getId();
    const Gauge& gauge = doc.addTemporaryElement(std::move(made));
    doc.regenerate();
    EXPECT_EQ(gauge.shown, 2);

    // Writing the same 2 touches the slot but leaves shown as it was, so the gauge is not finished
    // again. Slot 1 is a parent of the finishing, so changing it brings the second one.
    edit([&] { source.set(0, 2); });
    EXPECT_EQ(gauge.finishings, 1);
    edit([&] { source.set(1, 5); });
    EXPECT_EQ(gauge.finishings, 2);

    doc.getUndoMgr().undo();
    // edit() expects a commit, so the Failed that the gauge returns for -1 must not roll the
    // transaction back.
    edit([&] { source.set(0, -1); });
    EXPECT_EQ(gauge.shown, -1);
    EXPECT_EQ(gauge.announcements, 4);
}

TEST_F(Rounds, NoElementComesOrGoesInsideAPass) {
    script.onExecute[sum.slot(0)] = [&](RegenStep&) {
        EXPECT_THROW(add(), InvalidOperationException);
        EXPECT_THROW(doc.deleteElementAndChildren(source.getId()), InvalidOperationException);
        return Err::Ok;
    };
    edit([&] { source.set(0, 1); });
    // Without this count the test would also pass if the step, and the expectations inside it,
    // never ran.
    EXPECT_EQ(trace.countRuns(sum.slot(0)), 1);
}

TEST_F(Rounds, EndlessCallbacksFailTheTransaction) {
    // Each run posts the function again, so the commit has to give up by itself. The function
    // captures itself by reference and must outlive that commit.
    std::function<Err()> again = [&] { return post(again), Err::Ok; };
    EXPECT_EQ(tryEdit([&] { source.set(0, 1), post(again); }), TransactionStatus::rolledBack);
    EXPECT_TRUE(doc.getFailureLog().has(RegenerationFailures::DoesNotSettle));
    EXPECT_EQ(sum.get(0), 0);
    EXPECT_FALSE(doc.getRegenerator().hasWork());
}

TEST_F(Rounds, ACallbacksMessageShowsOnlyIfItFails) {
    for (const Err result : {Err::Ok, Err::Failed}) {
        edit([&] {
            doc.postAfterExecutionCallback(std::make_unique<FunctionCallback>([=](ADocument&) { return result; }),
                                           FailureMessage{BasicWarnings::ColumnNotLocated, sum.getId()});
        });
        EXPECT_EQ(messages().size(), failed(result) ? 1u : 0u);
    }
}

TEST_F(Rounds, AThrowLeavesTheDocumentAndItsDependenciesAsTheyWere) {
    script.onExecute[sum.slot(0)] = [&](RegenStep&) -> Err {
        // The step throws after this post, so the callback must be dropped: running it would fail
        // the test.
        post([] { return ADD_FAILURE(), Err::Ok; });
        throw InternalException("Injected");
    };
    EXPECT_THROW(tryEdit([&] { source.set(1, 5), sum.define(0, {source.slot(1)}); }), InternalException);
    EXPECT_EQ(sum.get(0), 0);

    script.onExecute.clear();
    // The interrupted edit had made sum depend on slot 1. The 3 arrives only if the dependency on
    // slot 0 is back along with the formula.
    edit([&] { source.set(0, 3); });
    EXPECT_EQ(sum.get(0), 3);
}

TEST_F(Rounds, WorkThatAThrowInterruptedIsDoneAtTheCommit) {
    script.onExecute[sum.slot(0)] = [](RegenStep&) -> Err { throw InternalException("Injected"); };
    edit([&] {
        source.set(0, 3);
        // Slot 0 is an order-only parent of slot 1, so its step runs and throws first, and both
        // are still due. The commit then gives 3 in each slot, 6 in all.
        sum.define(1, {source.slot(0)}, {sum.slot(0)});
        EXPECT_THROW(doc.regenerate(), InternalException);
        script.onExecute.clear();
    });
    EXPECT_EQ(sum.getTotal(), 6);
}

TEST_F(Rounds, ARolledBackSubTransactionGivesBackTheWorkThatWaitedBeforeIt) {
    // This local is not rolled back with the document, so it counts the run inside the attempt and
    // the one at the commit.
    int callbackRuns = 0;
    edit([&] {
        source.set(0, 3);
        sum.define(1, {source.slot(0)});
        post([&] { return ++callbackRuns, sum.set(2, 1), Err::Ok; });
        SubTransaction attempt{doc};
        post([&] { return source.set(5, 1), Err::Ok; });
        EXPECT_EQ(doc.regenerate(), Err::Ok);
        // The total is 3 from slot 0, 3 from slot 1 and the 1 that the first callback writes to
        // slot 2. The commit must reach it again from the work that was waiting.
        EXPECT_EQ(sum.getTotal(), 7);
        attempt.rollBack();
        EXPECT_EQ(sum.getTotal(), 0);
    });
    EXPECT_EQ(sum.getTotal(), 7);
    EXPECT_EQ(source.get(5), 0);
    EXPECT_EQ(callbackRuns, 2);
}

TEST_F(Rounds, DependenciesFollowUndoAndRedo) {
    Sheet& other = add();
    edit([&] { sum.define(0, {other.slot(0)}); });
    const auto dependantsOf = [&](const Sheet& sheet) { return doc.getRegenerator().getDependants(sheet.getId()); };

    doc.getUndoMgr().undo();
    EXPECT_EQ(dependantsOf(other), IdSet{});
    doc.getUndoMgr().redo();
    EXPECT_EQ(dependantsOf(other), IdSet{sum.getId()});
    EXPECT_EQ(dependantsOf(source), IdSet{});

    // The two undos take back first the deletion and then the new formula, so sum follows slot 0
    // of source again and the 4 reaches it.
    edit([&] { doc.deleteElementAndChildren(sum.getId()); });
    doc.getUndoMgr().undo();
    doc.getUndoMgr().undo();
    edit([&] { source.set(0, 4); });
    EXPECT_EQ(sum.get(0), 4);
}

TEST_F(Rounds, DeletingAParentRunsOnlyTheStepsThatNamedIt) {
    edit([&] {
        source.set(0, 4);
        sum.define(1, {sum.slot(2)});
    });
    edit([&] { doc.deleteElementAndChildren(source.getId()); });
    // Slot 1 names only slot 2 of its own sheet, so its step stays out. The step of slot 0 skips
    // the missing sheet and stores 0.
    EXPECT_EQ(slotSteps(), Arr<Atom>{sum.slot(0)});
    EXPECT_EQ(sum.getTotal(), 0);
}

TEST_F(Rounds, OpeningRunsNoStepAndIsReadyForAnEdit) {
    int runs = 0;
    // Scripts are found by atom, whichever document the step runs in. The opened copy keeps the
    // ids, so its steps reach this hook too.
    script.onExecute[sum.slot(0)] = [&](RegenStep&) { return ++runs, Err::Ok; };
    const Owner<ADocument> opened = openDocumentFromBytes(saveDocumentToBytes(doc));
    EXPECT_EQ(runs, 0);

    Transaction transaction{*opened, "Edit"};
    opened->require<Sheet>(source.getId()).set(0, 6);
    transaction.commit();
    EXPECT_EQ(opened->require<Sheet>(sum.getId()).get(0), 6);
    EXPECT_EQ(runs, 1);
}

TEST_F(Rounds, WhileLoadingOnlyTheStepsThatAnUpgradeBringsInRun) {
    edit([&] { source.set(0, 2); });
    ADocument loaded;
    StepTrace loadingTrace{loaded};
    loaded.beginLoading();
    loaded.setNextElementId(doc.getNextElementId());
    loaded.addLoadedElement(cloneObject<Element>(source));
    auto& loadedSum = static_cast<Sheet&>(loaded.addLoadedElement(cloneObject<Element>(sum)));

    // This formula plays the upgrade. Slot 0 came with its value of 2, so only slot 1 is computed,
    // and the finishing then raises the total from 2 to 4.
    loadedSum.define(1, {source.slot(0)});
    loaded.regenerate();
    loaded.endLoading();

    EXPECT_EQ(loadingTrace.getAtoms(), (Arr<Atom>{sum.slot(1), Atom::element(sum.getId())}));
    EXPECT_EQ(loadedSum.getTotal(), 4);
}

TEST_F(Rounds, AnEditAsksOnlyItsNeighboursForTheirSteps) {
    Arr<Sheet*> row{&source};
    edit([&] {
        while (row.size() < 2000) {
            row.push_back(&add());
            // Each sheet adds its own slot 0, that of the sheet before it and the shared slot of
            // sum. Changing slot 0 of row[1000] therefore concerns only row[1000] and row[1001].
            row.back()->define(1, {row.back()->slot(0), row[row.size() - 2]->slot(0), sum.slot(0)});
        }
    });
    script.surveys = 0;
    edit([&] { row[1000]->set(0, 1); });
    EXPECT_EQ(slotSteps(), (Arr<Atom>{row[1000]->slot(1), row[1001]->slot(1)}));
    EXPECT_LT(script.surveys, 10);
}

// Slots are ranked by index first and sheet second, and name only slots of lower rank: no cycle, but sheets depend on
// each other both ways. The first sheet's slots have children enough to be held back.
TEST_F(Rounds, RandomEditsWithUndoAndRollbackKeepEverySumTrue) {
    constexpr int kSheets = 90;
    constexpr int kSlots = 4;
    std::mt19937 random{7};
    const auto below = [&](int limit) { return static_cast<int>(random() % limit); };
    Arr<Sheet*> sheets;
    // A rank is the slot index times 90 plus the sheet: rank 95 is slot 1 of sheet 5. Both terms
    // are drawn below the rank and may be the same slot, which then counts twice.
    const auto redefine = [&](int rank) {
        const auto slotOf = [&](int other) { return sheets[other % kSheets]->slot(other / kSheets); };
        Arr<Atom> terms{slotOf(below(rank)), slotOf(below(rank))};
        // Rank 90, slot 1 of the first sheet, becomes a term of each higher rank, which gives it
        // 269 dependants. It must not name itself, hence the strict comparison.
        if (rank > kSheets) {
            terms.push_back(slotOf(kSheets));
        }
        sheets[rank % kSheets]->define(rank / kSheets, terms);
    };
    const auto change = [&] {
        const int rank = below(3) == 0 ? kSheets : kSheets + below(kSheets * (kSlots - 1));
        below(2) == 0 ? redefine(rank) : sheets[below(kSheets)]->set(0, below(3));
    };
    edit([&] {
        std::generate_n(std::back_inserter(sheets), kSheets, [&] { return &add(); });
        for (int rank = kSheets; rank < kSheets * kSlots; ++rank) {
            redefine(rank);
        }
    });

    for (int round = 0; round < 150; ++round) {
        edit([&] {
            change();
            {
                const SubTransaction attempt{doc};
                change();
                doc.regenerate();
            }
            change();
            // Steps that ran within the attempt may rightly run again, so the check for repeats
            // covers only the commit.
            trace.clear();
        });
        const Arr<Atom> steps = trace.getAtoms();
        ASSERT_EQ(Set<Atom>(steps.begin(), steps.end()).size(), steps.size()) << "A step ran twice.";
        if (below(3) == 0 && !steps.empty() && round > 20) {
            doc.getUndoMgr().undo();
        }
        // The sums are worked out afresh from the terms and values held now, so an undone round
        // must meet the same rule. Slot 0 has no formula and is skipped.
        for (const Sheet* sheet : sheets) {
            for (int index = 1; index < kSlots; ++index) {
                int expected = 0;
                for (const Atom& term : sheet->getTerms(index)) {
                    expected += doc.require<Sheet>(term.getElementId()).get(term.getOtherData());
                }
                ASSERT_EQ(sheet->get(index), expected) << "in round " << round;
            }
        }
    }
}

}  // namespace
}  // namespace brelm::sheets
