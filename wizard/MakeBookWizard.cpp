/*
 * Runs the three wizard steps as modal dialogs in a state loop; each step's proceed and forward
 * flags pick the next state or end the wizard. The steps are built once and live across the loop,
 * so going back redisplays what they held. Each forward exit copies that step's answers into
 * settings, and step 2's rules also go to step 3 for its page count.
 */
#include "wizard/MakeBookWizard.h"

#include "wizard/BookStep.h"
#include "wizard/DeleteRulesStep.h"
#include "wizard/PictureStep.h"

namespace folio {

bool runMakeBookWizard(QWidget* owner, BookSettings& settings,
                       std::shared_ptr<const LineSource> previewLines,
                       std::shared_ptr<const LineSource> wholeText) {
  BookStep step1;
  DeleteRulesStep step2;
  PictureStep step3(std::move(previewLines), std::move(wholeText));
  // Shown over the window they belong to.
  for (WizardStep* step : {static_cast<WizardStep*>(&step1), static_cast<WizardStep*>(&step2),
                           static_cast<WizardStep*>(&step3)}) {
    // Passing the step's own window flags keeps it a separate dialog window, only placed over the
    // owner.
    step->setParent(owner, step->windowFlags());
  }

  enum class State { kStep1, kStep2, kStep3 } state = State::kStep1;
  for (;;) {
    switch (state) {
      case State::kStep1:
        step1.exec();
        if (!step1.proceed) return false;
        settings.bookFolder = step1.bookFolder;
        settings.author = step1.author;
        state = State::kStep2;
        break;
      case State::kStep2:
        step2.exec();
        if (!step2.proceed) return false;
        // Back from step 2 returns to step 1, with nothing copied.
        if (!step2.forward) {
          state = State::kStep1;
          break;
        }
        settings.rules = step2.rules;
        // Step 3 gets the rules it needs for its page count; the rules are passed again on each
        // forward exit from step 2.
        step3.setRules(settings.rules);
        state = State::kStep3;
        break;
      case State::kStep3:
        step3.exec();
        if (!step3.proceed) return false;
        // Back from step 3 returns to step 2; the picture settings are copied only on 开始制作.
        if (!step3.forward) {
          state = State::kStep2;
          break;
        }
        settings.Picture() = step3.picture;
        return true;
    }
  }
}

}  // namespace folio
