#pragma once

#include <QByteArray>

// The names Apurix's windows give their controls (objectName), by role: the windows name their
// controls with them, and tests and screen readers find the controls by them. The names are
// those the earlier program gave the same controls. The model buttons take theirs from the
// catalogue (RaffleModel::controlName).
namespace zelvora::apurixControl {

// The main window (ApurixWindow): picture, model box, draw options and actions.
inline constexpr char apurixWindow[] = "FormApurix";
inline constexpr char picture[] = "Image1";
inline constexpr char modelBox[] = "PanelModelo";
inline constexpr char modelName[] = "LabelMod";
inline constexpr char printOrderName[] = "LabelOrdem";
inline constexpr char printOrderButton[] = "ButtonOrdem";
inline constexpr char drawOptions[] = "PanelSortear";
inline constexpr char systemDrawChoice[] = "CBSortear";
inline constexpr char allCardsButton[] = "RBTodas";
inline constexpr char validatedOnlyButton[] = "RBSoVal";
inline constexpr char federalDrawChoice[] = "CBFederal";
inline constexpr char federalRuleButton[] = "ButtonRegraFederal";
inline constexpr char actions[] = "PanelAcoes";
inline constexpr char startOverButton[] = "ButtonZerar";
inline constexpr char validationButton[] = "ButtonVal";
inline constexpr char drawButton[] = "ButtonSor";
inline constexpr char drawListProgress[] = "ProgressBar";
inline constexpr char leaveProgramButton[] = "ButtonSai";

// The model chooser (ModelChooser), shown until a model is chosen.
inline constexpr char modelChooser[] = "PanelTipos";
inline constexpr char chooseModelButton[] = "ButtonModelo";

// The validation panel (ValidationPanel).
inline constexpr char validationPanel[] = "PanelValida";
inline constexpr char validatedCount[] = "LabelValidadas";
inline constexpr char lastValidated[] = "LabelUltval";
inline constexpr char batchBox[] = "EditLote";
inline constexpr char entryBox[] = "EditLan";
inline constexpr char cardBox[] = "EditVal";
inline constexpr char codeBox[] = "EditCodigo";
inline constexpr char instructions[] = "Memo3";
inline constexpr char leaveValidationButton[] = "ButtonSaiValida";
inline constexpr char codeRequiredChoice[] = "CBExigeCodigo";
inline constexpr char validationGrid[] = "DBGrid1";

// The draw panel (DrawPanel): the system's draw, the manual draw and the drawn card.
inline constexpr char drawPanel[] = "PanelSorteio";
inline constexpr char systemDrawBox[] = "PanelEle";
inline constexpr char drawNumberButton[] = "ButtonGS";
inline constexpr char manualDrawBox[] = "PanelMan";
inline constexpr char findCardButton[] = "ButtonProcura";
inline constexpr char drawnCardBox[] = "PanelSorteada";
inline constexpr char drawnCard[] = "LabelCartela";
inline constexpr char validatedMark[] = "LabelV";
inline constexpr char cardNumbers[] = "LabelTexto";
inline constexpr char batchAndEntry[] = "LabelLoteLan";
inline constexpr char leaveDrawButton[] = "ButtonSaiGirar";
inline constexpr char certificateButton[] = "ButtonAta";
// A digit of the drawn number by its place, 1 the units: as it spins in the system's draw, and
// as the user types it in the manual draw.
inline QByteArray spinningDigit(int place)
{
    return "PanelS" + QByteArray::number(place);
}
inline QByteArray digitBox(int place)
{
    return "EditS" + QByteArray::number(place);
}

// The Loteria Federal's draw in the draw panel (FederalDrawBox).
inline constexpr char federalDrawBox[] = "PanelFederal";
inline constexpr char extractionTitle[] = "LabelExtracao";
inline constexpr char declaredRule[] = "LabelRegraFederal";
inline constexpr char applyResultButton[] = "ButtonApura";
inline constexpr char drawSteps[] = "LabelPassos";
inline constexpr char drawChances[] = "LabelChancesSorteio";
// The box of the number of a prize, 1 the first prize.
inline QByteArray prizeBox(int prize)
{
    return "EditPremio" + QByteArray::number(prize);
}

// The Loteria Federal's rule (FederalRuleDialog).
inline constexpr char federalRuleDialog[] = "FormRegraFederal";
inline constexpr char federalModel[] = "LabelModeloFederal";
inline constexpr char extractionBox[] = "EditExtracao";
inline constexpr char emittedBox[] = "EditEmitidos";
inline constexpr char emittedRange[] = "LabelFaixa";
inline constexpr char traditionalButton[] = "RBTradicional";
inline constexpr char uniformButton[] = "RBUniforme";
inline constexpr char nextPrizeButton[] = "RBProximoPremio";
inline constexpr char nextNumberButton[] = "RBProximoNumero";
inline constexpr char ruleChances[] = "LabelChances";
inline constexpr char printedLine[] = "LabelLinhaCartela";
inline constexpr char declareButton[] = "ButtonDeclarar";
inline constexpr char cancelButton[] = "ButtonCancelar";

} // namespace zelvora::apurixControl
