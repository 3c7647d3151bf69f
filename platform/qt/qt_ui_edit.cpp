// The edit box as a QLineEdit: the text is ours and follows every user edit.
#include <QLineEdit>

#include "platform/qt/qt_ui_hosts.h"
#include "platform/ui/application.h"
#include "platform/ui/edit.h"

namespace plat::qt {

namespace {

class LineEditHost : public EditHost {
 public:
  LineEditHost(TEdit* edit, QLineEdit* widget)
      : EditHost(edit, widget), edit_(edit), line_(widget) {
    QObject::connect(line_, &QLineEdit::textEdited, line_, [this](const QString& text) {
      if (syncing_) return;
      Guarded(edit_, [&] { edit_->TextEdited(FromQ(text), line_->cursorPosition()); });
    });
    // Our selection follows the user's, so that a key a handler changes replaces it.
    auto follow = [this] {
      if (syncing_) return;
      bool any = line_->hasSelectedText();
      edit_->UserSelected(any ? line_->selectionStart() : line_->cursorPosition(),
                          any ? static_cast<int>(line_->selectedText().size()) : 0);
    };
    QObject::connect(line_, &QLineEdit::selectionChanged, line_, follow);
    QObject::connect(line_, &QLineEdit::cursorPositionChanged, line_, follow);
  }

  void SyncAll() override {
    WidgetHost::SyncAll();
    TextChanged();
    StyleChanged();
    FontChanged();
  }

  void FontChanged() override { ApplyFont(line_, edit_->Font()); }

  void TextChanged() override {
    QString text = ToQ(edit_->Text());
    if (line_->text() == text) return;
    syncing_ = true;
    line_->setText(text);
    syncing_ = false;
  }

  void ContentChanged() override {
    syncing_ = true;
    TextChanged();
    if (edit_->SelLength() > 0)
      line_->setSelection(edit_->SelStart(), edit_->SelLength());
    else
      line_->setCursorPosition(edit_->SelStart());
    syncing_ = false;
  }

  void StyleChanged() override {
    line_->setReadOnly(edit_->ReadOnly());
    line_->setMaxLength(edit_->MaxLength() > 0 ? edit_->MaxLength() : 32767);
    line_->setFrame(edit_->BorderStyle() == bsSingle);
  }

  // The key as typed is the widget's to edit with (it replaces the selection itself); a key a
  // handler changed goes in through our text, at our selection, which follows the widget's.
  bool ReplaceTypedChar(char key) override { return !typing_ || key != typed_; }

 private:
  TEdit* edit_;
  QLineEdit* line_;
  bool syncing_ = false;
};

}  // namespace

std::unique_ptr<WidgetHost> MakeEditHost(TEdit* edit, QWidget* parent) {
  return std::make_unique<LineEditHost>(edit, new QLineEdit(parent));
}

}  // namespace plat::qt
