// The platform's controls as layouts see them: their published properties, with the class
// library's declared defaults and stored rules.
#include "platform/ui/button.h"
#include "platform/ui/controls.h"
#include "platform/ui/edit.h"
#include "platform/ui/forms.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/paint_box.h"
#include "platform/ui/panel.h"
#include "platform/ui/published.h"
#include "platform/ui/published_platform.h"
#include "platform/ui/scroll_box.h"
#include "platform/ui/timer.h"
#include "platform/ui/tree_view.h"

namespace plat {

// Declares the control classes to the property system, base before derived: each class block comes
// after the block of the class named in its Base call, and PublishPlatformClasses publishes
// TPersistent and TComponent before it calls this. No control instance is touched; the builders
// only receive accessor pointers, declared defaults and stored rules. A derived class declares a
// property again where its default, stored rule or accessors differ from the inherited ones, so
// look for such repeats before changing a base entry.
void PublishControlClasses() {
  // The strings carry no values, so a name can be matched to its enumerator only by its position:
  // "alBottom" is third here and has to be third in TAlign. Reordering or inserting an enumerator
  // without the same change here would attach the wrong names to values in layouts. The same holds
  // for the other PublishEnum lists.
  PublishEnum<TAlign>({"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"});
  PublishEnum<TAlignment>({"taLeftJustify", "taRightJustify", "taCenter"});
  PublishEnum<TTextLayout>({"tlTop", "tlCenter", "tlBottom"});
  // Panels, edits, scroll boxes, tree views and forms share this one list for their BorderStyle,
  // each with a default of its own.
  PublishEnum<TBorderStyle>(
      {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"});
  PublishEnum<TBevelCut>({"bvNone", "bvLowered", "bvRaised", "bvSpace"});
  {
    // The braces around each class end its builder's life before the next class is begun.
    ClassBuilder<TControl> c("TControl");
    c.Base<TComponent>();
    c.Property("Left", &TControl::Left, &TControl::SetLeft);
    c.Property("Top", &TControl::Top, &TControl::SetTop);
    c.Property("Width", &TControl::Width, &TControl::SetWidth);
    c.Property("Height", &TControl::Height, &TControl::SetHeight);
    c.Property("Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
    // The stored rule asks the live control: the colour belongs in a layout only while ParentColor
    // is false. With ParentColor true the value comes from the parent, and writing it would freeze
    // a copy of it. The lambda takes a TControl&, so it works for derived controls as well.
    c.Property("Color", &TControl::Color, &TControl::SetColor)
        .Idents(ColorIdents())
        .Stored([](TControl& t) { return !t.ParentColor(); });
    // False here, unlike ParentFont and ParentShowHint below; TLabel and TPaintBox declare it
    // again with true.
    c.Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);
    // Font is a nested object with no setter, so a layout changes the control's own font in place
    // through the properties published for TFont. Its rule follows ParentFont: with the default of
    // true the font is left out, while a form, whose ParentFont defaults to false, has its font
    // stored.
    c.Object("Font", &TControl::Font).Stored([](TControl& t) { return !t.ParentFont(); });
    c.Property("ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
    // The default is the plain cursor number, and the table only supplies names for it: 0 goes by
    // crDefault, -11 by crHourGlass.
    c.Property("Cursor", &TControl::Cursor, &TControl::SetCursor)
        .Default(crDefault)
        .Idents(CursorIdents());
    c.Property("Hint", &TControl::Hint, &TControl::SetHint);
    // Same pattern as Color and Font: the value counts as the control's own, and is stored, only
    // when it is not taken from the parent.
    c.Property("ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored([](TControl& t) {
      return !t.ParentShowHint();
    });
    c.Property("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint)
        .Default(true);
    c.Property("Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
    c.Property("Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
    c.Property("HelpContext", &TControl::HelpContext, &TControl::SetHelpContext).Default(0);
    c.Event("OnClick", &TControl::OnClick);
    c.Event("OnDblClick", &TControl::OnDblClick);
    c.Event("OnResize", &TControl::OnResize);
    c.Event("OnMouseDown", &TControl::OnMouseDown);
    c.Event("OnMouseUp", &TControl::OnMouseUp);
    c.Event("OnMouseMove", &TControl::OnMouseMove);
  }
  {
    // Keyboard and focus events and the tab properties start at this level, so controls derived
    // from TGraphicControl do not have them.
    ClassBuilder<TWinControl> c("TWinControl");
    c.Base<TControl>();
    // The default lies outside the ordinary positions, so the first position, 0, still differs
    // from it and is not mistaken for an unset order.
    c.Property("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder).Default(-1);
    c.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(false);
    c.Property("Ctl3D", &TWinControl::Ctl3D, &TWinControl::SetCtl3D).Default(true);
    c.Event("OnKeyPress", &TWinControl::OnKeyPress);
    c.Event("OnKeyDown", &TWinControl::OnKeyDown);
    c.Event("OnKeyUp", &TWinControl::OnKeyUp);
    c.Event("OnEnter", &TWinControl::OnEnter);
    c.Event("OnExit", &TWinControl::OnExit);
  }
  {
    // Adds no properties of its own, but TLabel, TImage and TPaintBox name it as their base and
    // reach TControl's properties through it.
    ClassBuilder<TGraphicControl> c("TGraphicControl");
    c.Base<TControl>();
  }
  {
    // A bare link in the chain as well: TPanel reaches the TWinControl properties through it.
    ClassBuilder<TCustomControl> c("TCustomControl");
    c.Base<TWinControl>();
  }
  {
    ClassBuilder<TPanel> c("TPanel");
    c.Base<TCustomControl>();
    c.Property("Alignment", &TPanel::Alignment, &TPanel::SetAlignment).Default(taCenter);
    c.Property("BevelInner", &TPanel::BevelInner, &TPanel::SetBevelInner).Default(bvNone);
    // The outer bevel is raised by default and the inner one is absent, so the two defaults must
    // not be made alike by copying one line to the other.
    c.Property("BevelOuter", &TPanel::BevelOuter, &TPanel::SetBevelOuter).Default(bvRaised);
    c.Property("BevelWidth", &TPanel::BevelWidth, &TPanel::SetBevelWidth).Default(1);
    c.Property("BorderWidth", &TPanel::BorderWidth, &TPanel::SetBorderWidth).Default(0);
    c.Property("BorderStyle", &TPanel::BorderStyle, &TPanel::SetBorderStyle).Default(bsNone);
    c.Property("Caption", &TPanel::Caption, &TPanel::SetCaption);
  }
  {
    ClassBuilder<TLabel> c("TLabel");
    c.Base<TGraphicControl>();
    // A label takes its parent's colour until it is given one.
    c.Property("ParentColor", &TLabel::ParentColor, &TLabel::SetParentColor).Default(true);
    // The same enumeration as the panel's Alignment, but a label defaults to the left and a panel
    // to the centre.
    c.Property("Alignment", &TLabel::Alignment, &TLabel::SetAlignment).Default(taLeftJustify);
    c.Property("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize).Default(true);
    c.Property("Caption", &TLabel::Caption, &TLabel::SetCaption);
    c.Property("Layout", &TLabel::Layout, &TLabel::SetLayout).Default(tlTop);
    c.Property("ShowAccelChar", &TLabel::ShowAccelChar, &TLabel::SetShowAccelChar).Default(true);
    c.Property("Transparent", &TLabel::Transparent, &TLabel::SetTransparent).Default(false);
    c.Property("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap).Default(false);
  }
  {
    ClassBuilder<TEdit> c("TEdit");
    c.Base<TWinControl>();
    c.Property("Text", &TEdit::Text, &TEdit::SetText);
    c.Property("MaxLength", &TEdit::MaxLength, &TEdit::SetMaxLength).Default(0);
    c.Property("ReadOnly", &TEdit::ReadOnly, &TEdit::SetReadOnly).Default(false);
    c.Property("BorderStyle", &TEdit::BorderStyle, &TEdit::SetBorderStyle).Default(bsSingle);
    // TWinControl declares false. With true declared here, an edit taken out of the tab order
    // differs from its default, and that false is what a layout has to carry.
    c.Property("TabStop", &TEdit::TabStop, &TEdit::SetTabStop).Default(true);
    c.Event("OnChange", &TEdit::OnChange);
  }
  {
    ClassBuilder<TImage> c("TImage");
    c.Base<TGraphicControl>();
    // Handled as a nested object: the image's own TPicture is filled in place by the data
    // functions published for TPicture, which choose the graphic class from the bytes.
    c.Object("Picture", &TImage::Picture);
    c.Property("AutoSize", &TImage::AutoSize, &TImage::SetAutoSize).Default(false);
    c.Property("Center", &TImage::Center, &TImage::SetCenter).Default(false);
    c.Property("Stretch", &TImage::Stretch, &TImage::SetStretch).Default(false);
    c.Property("Transparent", &TImage::Transparent, &TImage::SetTransparent).Default(false);
  }
  {
    ClassBuilder<TPaintBox> c("TPaintBox");
    c.Base<TGraphicControl>();
    // Together with TControl's stored rule for Color, this means that a paint box left at its
    // default writes no colour.
    c.Property("ParentColor", &TPaintBox::ParentColor, &TPaintBox::SetParentColor).Default(true);
    c.Event("OnPaint", &TPaintBox::OnPaint);
  }
  {
    // Derives from TPersistent, not TComponent: it is reached only as a nested object of the
    // scrolling controls, and is published just before them.
    ClassBuilder<TControlScrollBar> c("TControlScrollBar");
    c.Base<TPersistent>();
    c.Property("Increment", &TControlScrollBar::Increment, &TControlScrollBar::SetIncrement)
        .Default(8);
    c.Property("Position", &TControlScrollBar::Position, &TControlScrollBar::SetPosition)
        .Default(0);
    // The range follows the children while the control scrolls by itself: never written.
    c.Property("Range", &TControlScrollBar::Range, &TControlScrollBar::SetRange).Stored(false);
    c.Property("Visible", &TControlScrollBar::Visible, &TControlScrollBar::SetVisible)
        .Default(true);
  }
  {
    ClassBuilder<TScrollingWinControl> c("TScrollingWinControl");
    c.Base<TWinControl>();
    // Both bars are objects of the same published class, so a change to the TControlScrollBar
    // entries affects the horizontal and the vertical bar alike.
    c.Object("HorzScrollBar", &TScrollingWinControl::HorzScrollBar);
    c.Object("VertScrollBar", &TScrollingWinControl::VertScrollBar);
    // Scroll boxes and forms inherit this default, since neither declares AutoScroll again.
    c.Property("AutoScroll", &TScrollingWinControl::AutoScroll,
               &TScrollingWinControl::SetAutoScroll)
        .Default(true);
  }
  {
    ClassBuilder<TScrollBox> c("TScrollBox");
    c.Base<TScrollingWinControl>();
    c.Property("BorderStyle", &TScrollBox::BorderStyle, &TScrollBox::SetBorderStyle)
        .Default(bsSingle);
  }
  {
    // Descends directly from TWinControl, so it has none of the published scroll bar objects of
    // TScrollingWinControl.
    ClassBuilder<TTreeView> c("TTreeView");
    c.Base<TWinControl>();
    c.Property("BorderStyle", &TTreeView::BorderStyle, &TTreeView::SetBorderStyle)
        .Default(bsSingle);
    c.Property("HideSelection", &TTreeView::HideSelection, &TTreeView::SetHideSelection)
        .Default(true);
    c.Property("Indent", &TTreeView::Indent, &TTreeView::SetIndent);
    c.Property("ReadOnly", &TTreeView::ReadOnly, &TTreeView::SetReadOnly).Default(false);
    c.Property("ShowButtons", &TTreeView::ShowButtons, &TTreeView::SetShowButtons).Default(true);
    c.Property("ShowLines", &TTreeView::ShowLines, &TTreeView::SetShowLines).Default(true);
    c.Property("ShowRoot", &TTreeView::ShowRoot, &TTreeView::SetShowRoot).Default(true);
    c.Property("TabStop", &TTreeView::TabStop, &TTreeView::SetTabStop).Default(true);
    c.Event("OnChange", &TTreeView::OnChange);
    c.Event("OnChanging", &TTreeView::OnChanging);
    c.Event("OnExpanded", &TTreeView::OnExpanded);
    c.Event("OnCollapsed", &TTreeView::OnCollapsed);
  }
  {
    ClassBuilder<TButton> c("TButton");
    c.Base<TWinControl>();
    c.Property("Caption", &TButton::Caption, &TButton::SetCaption);
    c.Property("Cancel", &TButton::Cancel, &TButton::SetCancel).Default(false);
    // The quoted name and TButton::Default are the button's own property; the trailing
    // Default(false) is the builder call that declares its default value.
    c.Property("Default", &TButton::Default, &TButton::SetDefault).Default(false);
    // The default 0 goes by the name mrNone in the table, and a button with the value 1 by mrOk.
    c.Property("ModalResult", &TButton::ModalResult, &TButton::SetModalResult)
        .Default(0)
        .Idents(ModalResultIdents());
    c.Property("TabStop", &TButton::TabStop, &TButton::SetTabStop).Default(true);
  }
  {
    // Not a control: its base is TComponent, so it inherits none of TControl's properties and has
    // to publish Enabled itself.
    ClassBuilder<TTimer> c("TTimer");
    c.Base<TComponent>();
    c.Property("Enabled", &TTimer::Enabled, &TTimer::SetEnabled).Default(true);
    c.Property("Interval", &TTimer::Interval, &TTimer::SetInterval).Default(1000u);
    c.Event("OnTimer", &TTimer::OnTimer);
  }
  // These lists serve the form properties below and are published before the class that uses them.
  PublishEnum<TBorderIcon>({"biSystemMenu", "biMinimize", "biMaximize", "biHelp"});
  PublishEnum<TPosition>({"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly",
                          "poScreenCenter", "poDesktopCenter", "poMainFormCenter",
                          "poOwnerFormCenter"});
  PublishEnum<TFormStyle>({"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"});
  PublishEnum<TWindowState>({"wsNormal", "wsMinimized", "wsMaximized"});
  {
    ClassBuilder<TCustomForm> c("TCustomForm");
    c.Base<TScrollingWinControl>();
    // The property is a set, so its default is compared as a whole: three of the four icons are in
    // it, and adding biHelp or removing biMaximize makes the value differ.
    c.Property("BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons)
        .Default(TBorderIcons{biSystemMenu, biMinimize, biMaximize});
    c.Property("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle)
        .Default(bsSizeable);
    c.Property("Caption", &TCustomForm::Caption, &TCustomForm::SetCaption);
    // A window has no parent to take its font from.
    c.Property("ParentFont", &TCustomForm::ParentFont, &TCustomForm::SetParentFont).Default(false);
    // A window's size is written as its client size; its outer size follows from it.
    c.Property("Width", &TCustomForm::Width, &TCustomForm::SetWidth).Stored(false);
    // Falls under the same rule as Width. The setter stays published, so a layout that does
    // contain an outer height can still be read.
    c.Property("Height", &TCustomForm::Height, &TCustomForm::SetHeight).Stored(false);
    // The client size carries no Stored(false), which makes these two the entries that keep a
    // window's size in a layout.
    c.Property("ClientWidth", &TCustomForm::ClientWidth, &TCustomForm::SetClientWidth);
    c.Property("ClientHeight", &TCustomForm::ClientHeight, &TCustomForm::SetClientHeight);
    c.Property("FormStyle", &TCustomForm::FormStyle, &TCustomForm::SetFormStyle).Default(fsNormal);
    c.Property("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview).Default(false);
    c.Property("Position", &TCustomForm::Position, &TCustomForm::SetPosition).Default(poDesigned);
    c.Property("Scaled", &TCustomForm::Scaled, &TCustomForm::SetScaled).Default(true);
    // TControl declares true. A form starts from false, so a form meant to be visible differs from
    // its default and its true is kept.
    c.Property("Visible", &TCustomForm::Visible, &TCustomForm::SetVisible).Default(false);
    c.Property("WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState)
        .Default(wsNormal);
    c.Event("OnCreate", &TCustomForm::OnCreate);
    c.Event("OnDestroy", &TCustomForm::OnDestroy);
    c.Event("OnShow", &TCustomForm::OnShow);
    c.Event("OnHide", &TCustomForm::OnHide);
    c.Event("OnActivate", &TCustomForm::OnActivate);
    c.Event("OnDeactivate", &TCustomForm::OnDeactivate);
    c.Event("OnClose", &TCustomForm::OnClose);
    c.Event("OnCloseQuery", &TCustomForm::OnCloseQuery);
  }
  {
    // Adds nothing to TCustomForm; the entry makes the class known under the name TForm.
    ClassBuilder<TForm> c("TForm");
    c.Base<TCustomForm>();
  }
}

}  // namespace plat
