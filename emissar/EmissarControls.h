#pragma once

#include <QByteArray>

// The names Emissar's windows give their controls (objectName), by role: the windows name their
// controls with them, and tests and screen readers find the controls by them. The names are
// those the earlier program gave the same controls. The model buttons take theirs from the
// catalogue (RaffleModel::controlName).
namespace zelvora::emissarControl {

// The main window (MainWindow): logo, videos and card definitions at the top, the models across
// the middle, issuing and the number list below.
inline constexpr char mainWindow[] = "MainForm";
inline constexpr char logo[] = "Image1";
inline constexpr char videosPanel[] = "Panel5";
inline constexpr char howItWorksButton[] = "ButtonComoFunciona";
inline constexpr char corelVideoButton[] = "ButtonCorel";
inline constexpr char apurixVideoButton[] = "ButtonApurix";
inline constexpr char cardDefinitions[] = "Panel2";
inline constexpr char textChoice[] = "RBTexto";
inline constexpr char pictureChoice[] = "RBImagem";
inline constexpr char textButton[] = "ButtonTexto";
inline constexpr char pictureButton[] = "ButtonImagem";
inline constexpr char numberColourButton[] = "ButtonCor";
inline constexpr char checkCodeChoice[] = "CheckCodigo";
inline constexpr char qrCodeChoice[] = "CheckQRCode";
inline constexpr char modelsPanel[] = "PanelTipos";
inline constexpr char footerPanel[] = "PanelRod";
inline constexpr char footerBox[] = "EditRod";
inline constexpr char federalRuleChoice[] = "CBRegraFederal";
inline constexpr char issuingPanel[] = "Panel4";
inline constexpr char issueButton[] = "ButtonEmite";
inline constexpr char firstCardBox[] = "EditIn";
inline constexpr char lastCardBox[] = "EditFim";
inline constexpr char cardsPerSheetGroup[] = "GroupCartelasPorFolha";
inline constexpr char fourPerSheet[] = "RButton4";
inline constexpr char fivePerSheet[] = "RButton5";
inline constexpr char sixPerSheet[] = "RButton6";
inline constexpr char variableSheetChoice[] = "RButton10"; // "4 a 28"
inline constexpr char orderGroup[] = "GroupOrdem";
inline constexpr char ascendingChoice[] = "RBNaOrdem";
inline constexpr char mixedChoice[] = "RBAlea";
inline constexpr char sheetOrderPanel[] = "PanelOrdemFolhas";
inline constexpr char normalSheetOrder[] = "RBFolhaNormal";
inline constexpr char stackSheetOrder[] = "RBFolhaPilha";
inline constexpr char chosenCardsBox[] = "EditAvulsas";
inline constexpr char calibrationButton[] = "ButtonCalibrar";
inline constexpr char listPanel[] = "PanelLista";
inline constexpr char numberListButton[] = "ButtonLista";
inline constexpr char firstNumberBox[] = "EditNIn";
inline constexpr char lastNumberBox[] = "EditNFim";
inline constexpr char numberSearchButton[] = "ButtonPes";

// The number search in the main window (NumberSearchPanel).
inline constexpr char numberSearchPanel[] = "PanelPes";
inline constexpr char numberSearchHeading[] = "Label8";
inline constexpr char searchedNumberCaption[] = "Label9";
inline constexpr char searchedNumberBox[] = "EditNumero";
inline constexpr char searchAnswer[] = "LabelCartela";
inline constexpr char findCardButton[] = "ButtonOKPes";
inline constexpr char leaveSearchButton[] = "ButtonSaiPes";

// The stack file in the main window (StackPanel).
inline constexpr char stackPanel[] = "PanelPilha";
inline constexpr char stackSourceFile[] = "LabelOrigem";
inline constexpr char stackCardsPerSheetBox[] = "EditNCF";
inline constexpr char stackTargetFile[] = "LabelDestino";
inline constexpr char stackResult[] = "StackResult";
inline constexpr char makeStackFileButton[] = "ButtonOKGera";
inline constexpr char leaveStackButton[] = "ButtonSaiPIlha";

// The layout editor of the "4 a 28" sheet (LayoutEditor, with its SampleCard and SheetMiniature).
inline constexpr char layoutEditor[] = "FormVar";
inline constexpr char cardHeading[] = "Label3";
inline constexpr char dragHint[] = "Label1";
inline constexpr char cardPanel[] = "PanelCartela";
inline constexpr char cardPanelInside[] = "PanelCartelaInside"; // the boxes' parent
inline constexpr char sampleCard[] = "Image1";
// The box of a number on the card and on the stub, 1 the first number.
inline QByteArray numberBox(int number)
{
    return "BQuadro" + QByteArray::number(number);
}
inline QByteArray stubNumberBox(int number)
{
    return "BCQuadro" + QByteArray::number(number);
}
inline constexpr char cardNumberBox[] = "BCartela";
inline constexpr char stubCardNumberBox[] = "BCCartela";
inline constexpr char checkCodeBox[] = "BCodigo";
inline constexpr char stubCheckCodeBox[] = "BCCodigo";
inline constexpr char qrCodeBox[] = "BQRCode";
inline constexpr char noFramesChoice[] = "CheckGrade";
inline constexpr char noStubChoice[] = "CheckCanhoto";
inline constexpr char layoutIssueButton[] = "ButtonOK"; // "Emite"
inline constexpr char gridHeading[] = "Label2";
inline constexpr char gridPanel[] = "PanelCPF";
inline constexpr char columnsCaption[] = "Label16";
inline constexpr char columnsBox[] = "EditColunas";
inline constexpr char rowsCaption[] = "Label17";
inline constexpr char rowsBox[] = "EditLinhas";
inline constexpr char cardsPerSheetCaption[] = "Label18";
inline constexpr char cardsPerSheetCount[] = "LabelCPF";
inline constexpr char miniatureSheet[] = "ShapeA4";
// The miniature sheet's lines between rows of cards, 1 to 6, and between columns, 1 to 3.
inline QByteArray rowLine(int line)
{
    return "ShapeH" + QByteArray::number(line);
}
inline QByteArray columnLine(int line)
{
    // The earlier program spelled the third with a small v.
    return (line == 3 ? "Shapev" : "ShapeV") + QByteArray::number(line);
}

// The card text editor (CardTextEditor): commands, menus, tool bar, ruler and status bar.
inline constexpr char cardTextEditor[] = "FormEdit";
inline constexpr char textBox[] = "Editor";
// The commands hold the shortcuts; the menu items and tool buttons run them.
inline constexpr char newCommand[] = "FileNewCmd";
inline constexpr char openCommand[] = "FileOpenCmd";
inline constexpr char saveCommand[] = "FileSaveCmd";
inline constexpr char saveAsCommand[] = "FileSaveAsCmd";
inline constexpr char printCommand[] = "FilePrintCmd";
inline constexpr char closeCommand[] = "FileExitCmd";
inline constexpr char undoCommand[] = "EditUndoCmd";
inline constexpr char cutCommand[] = "EditCutCmd";
inline constexpr char copyCommand[] = "EditCopyCmd";
inline constexpr char pasteCommand[] = "EditPasteCmd";
inline constexpr char fontCommand[] = "EditFontCmd";
inline constexpr char textColourCommand[] = "TextColourCmd";
inline constexpr char fileMenu[] = "FileMenu";
inline constexpr char newItem[] = "FileNewItem";
inline constexpr char openItem[] = "FileOpenItem";
inline constexpr char saveItem[] = "FileSaveItem";
inline constexpr char saveAsItem[] = "FileSaveAsItem";
inline constexpr char printItem[] = "FilePrintItem";
inline constexpr char closeItem[] = "FileExitItem";
inline constexpr char editMenu[] = "EditMenu";
inline constexpr char undoItem[] = "EditUndoItem";
inline constexpr char cutItem[] = "EditCutItem";
inline constexpr char copyItem[] = "EditCopyItem";
inline constexpr char pasteItem[] = "EditPasteItem";
inline constexpr char fontItem[] = "miEditFont";
inline constexpr char formatMenu[] = "FormatMenu";
inline constexpr char textColourItem[] = "TextColourItem";
inline constexpr char fitToCardItem[] = "MenuDim";
inline constexpr char textMenu[] = "TextMenu"; // the text's own menu, at the right button
inline constexpr char textColourPopupItem[] = "TextColourPopupItem";
inline constexpr char toolBar[] = "StandardToolBar";
inline constexpr char newButton[] = "ToolButton1";
inline constexpr char openButton[] = "OpenButton";
inline constexpr char saveButton[] = "SaveButton";
inline constexpr char printButton[] = "PrintButton";
inline constexpr char undoButton[] = "UndoButton";
inline constexpr char fontBox[] = "FontName";
inline constexpr char fontSizeBox[] = "FontSize";
inline constexpr char fontSizeArrows[] = "UpDown1";
inline constexpr char fontSizeUp[] = "UpDown1Up";
inline constexpr char fontSizeDown[] = "UpDown1Down";
inline constexpr char boldButton[] = "BoldButton";
inline constexpr char italicButton[] = "ItalicButton";
inline constexpr char underlineButton[] = "UnderlineButton";
inline constexpr char textColourButton[] = "TextColourButton";
inline constexpr char alignLeftButton[] = "LeftAlign";
inline constexpr char alignCentreButton[] = "CenterAlign";
inline constexpr char alignRightButton[] = "RightAlign";
inline constexpr char alignmentGroup[] = "AlignmentGroup";
inline constexpr char bulletsButton[] = "BulletsButton";
inline constexpr char ruler[] = "Ruler";
inline constexpr char rulerLine[] = "RulerLine";
inline constexpr char firstIndentMarker[] = "FirstInd";
inline constexpr char leftIndentMarker[] = "LeftInd";
inline constexpr char rightIndentMarker[] = "RightInd";
inline constexpr char statusBar[] = "StatusBar";
inline constexpr char caretPanel[] = "StatusPosition";
inline constexpr char modifiedPanel[] = "StatusModified";
inline constexpr char sparePanel[] = "StatusSpare";

// The printer's calibration (CalibrationDialog, "Calibrar impressora").
inline constexpr char calibrationDialog[] = "FormCalibracao";
inline constexpr char horizontalOffsetBox[] = "EditDeslocHorizontal";
inline constexpr char verticalOffsetBox[] = "EditDeslocVertical";
inline constexpr char pdfOffsetChoice[] = "CheckPDF";
inline constexpr char calibrationPageButton[] = "ButtonPaginaCalibracao";
inline constexpr char keepCalibrationButton[] = "ButtonOK";
inline constexpr char cancelCalibrationButton[] = "ButtonCancelar";

} // namespace zelvora::emissarControl
