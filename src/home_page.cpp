#include "home_page.h"

#include "char_table.h"
#include "clipboard.h"
#include "flow_layout.h"
#include "fonts.h"
#include "material_button.h"
#include "outlined_field.h"
#include "page_frame.h"
#include "snack_bar.h"
#include "snack_bar_host.h"
#include "ui.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyleFactory>
#include <QVBoxLayout>

#include <utility>

namespace quillmint {
namespace {

constexpr QRgb kScaffoldColor = 0xFFFAFAFA;
constexpr QRgb kTextColor = 0xDD000000;
constexpr int kTextPixelSize = 14;
constexpr int kTitlePixelSize = 20;
constexpr int kAppBarPadding = 16;
constexpr int kAppBarShadowHeight = 6;

// The shadow that the app bar casts on the page below it.
class AppBarShadow : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, QColor(0, 0, 0, 60));
        gradient.setColorAt(1, QColor(0, 0, 0, 0));
        painter.fillRect(rect(), gradient);
    }
};

// The central widget: app bar on top, body below, the shadow and the notification bars laid over the body.
class Scaffold : public QWidget {
public:
    Scaffold(QWidget *appBar, QWidget *body, QWidget *parent)
        : QWidget(parent)
        , _appBar(appBar)
        , _body(body)
        , _shadow(new AppBarShadow(this)) {
        appBar->setParent(this);
        body->setParent(this);
        _shadow->setAttribute(Qt::WA_TransparentForMouseEvents);
        _shadow->setObjectName(QStringLiteral("appBarShadow"));
    }
    QSize sizeHint() const override {
        const QSize body = _body->sizeHint();
        return {body.width(), MyHomePage::kAppBarHeight + body.height()};
    }
    QSize minimumSizeHint() const override { return {200, MyHomePage::kAppBarHeight + 100}; }

protected:
    void resizeEvent(QResizeEvent *) override {
        _appBar->setGeometry(0, 0, width(), MyHomePage::kAppBarHeight);
        _body->setGeometry(0, MyHomePage::kAppBarHeight, width(), height() - MyHomePage::kAppBarHeight);
        _shadow->setGeometry(0, MyHomePage::kAppBarHeight, width(), kAppBarShadowHeight);
        _shadow->raise();
    }

private:
    QWidget *_appBar;
    QWidget *_body;
    QWidget *_shadow;
};

// A section: a plain widget whose children flow in rows `kRowSpacing` apart.
QWidget *flowSection(const QString &name, QWidget *parent, FlowLayout::RunAlignment alignment, int spacing) {
    auto *section = new QWidget(parent);
    section->setObjectName(name);
    new FlowLayout(section, spacing, spacing, alignment);
    return section;
}

} // namespace

void MyApp::configure(QApplication &app) {
    QApplication::setApplicationName(texts::title);
    QApplication::setApplicationDisplayName(texts::title);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    loadBundledFonts();
    // One look on every platform; the Material look of the controls is painted by the kit.
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);

    QFont font(kTextFamily);
    font.setPixelSize(kTextPixelSize);
    QApplication::setFont(font);

    QPalette palette = QApplication::palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, QColor::fromRgba(kScaffoldColor));
        palette.setColor(group, QPalette::WindowText, QColor::fromRgba(kTextColor));
        palette.setColor(group, QPalette::Base, QColor::fromRgba(colors::white));
        palette.setColor(group, QPalette::Text, QColor::fromRgba(kTextColor));
        palette.setColor(group, QPalette::Highlight, QColor::fromRgba(0x66009688));
        palette.setColor(group, QPalette::HighlightedText, QColor::fromRgba(colors::black));
        palette.setColor(group, QPalette::Button, QColor::fromRgba(colors::teal));
        palette.setColor(group, QPalette::ButtonText, QColor::fromRgba(colors::white));
        palette.setColor(group, QPalette::Link, QColor::fromRgba(colors::teal));
    }
    palette.setColor(QPalette::Disabled, QPalette::Window, QColor::fromRgba(kScaffoldColor));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor::fromRgba(colors::black38));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor::fromRgba(colors::black38));
    QApplication::setPalette(palette);
    (void)app;
}

int MyApp::run(QApplication &app) {
    configure(app);
    MyHomePage home;
    home.resize(1000, 720);
    home.show();
    return QApplication::exec();
}

MyHomePage::MyHomePage(const QString &title, RandomSourceFactory randomSource, QWidget *parent)
    : QMainWindow(parent)
    , _title(title)
    , _generator(writeClipboardText, std::move(randomSource)) {
    setObjectName(QStringLiteral("myHomePage"));
    setWindowTitle(title);

    _body = new QScrollArea;
    _body->setObjectName(QStringLiteral("body"));
    _body->setFrameShape(QFrame::NoFrame);
    _body->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _body->setWidgetResizable(true);
    // Clicks on buttons and chips leave the keyboard focus where it was, as the scroll area would
    // otherwise take it.
    _body->setFocusPolicy(Qt::NoFocus);

    _page = new PageFrame(_body);
    _page->setObjectName(QStringLiteral("page"));
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("content"));
    auto *sections = new QVBoxLayout(content);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(kSectionSpacing);
    for (QWidget *section : {_result(), _charList()})
        sections->addWidget(section);
    sections->addStretch(1);
    _page->setContent(content);
    _body->setWidget(_page);

    auto *scaffold = new Scaffold(_appBar(), _body, this);
    scaffold->setObjectName(QStringLiteral("scaffold"));
    setCentralWidget(scaffold);
    _snackBarHost = new SnackBarHost(_body);

    // The password field has keyboard focus from the start.
    _passwordField->lineEdit()->setFocus(Qt::OtherFocusReason);
    redraw();
}

MyHomePage::~MyHomePage() {
    // The callbacks capture this screen; the generator outlives nothing, but be explicit.
    _generator.onFailureToGenerate({});
    _generator.onCopiedToClipboard({});
}

template <typename Change> void MyHomePage::redrawStep(Change &&change) {
    std::forward<Change>(change)();
    redraw();
}

QWidget *MyHomePage::_appBar() {
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("appBar"));
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(colors::teal));
    palette.setColor(QPalette::WindowText, QColor::fromRgba(colors::white));
    bar->setPalette(palette);
    auto *layout = new QVBoxLayout(bar);
    layout->setContentsMargins(kAppBarPadding, 0, kAppBarPadding, 0);
    auto *title = new QLabel(_title, bar);
    title->setObjectName(QStringLiteral("appBarTitle"));
    QFont font = title->font();
    font.setPixelSize(kTitlePixelSize);
    title->setFont(font);
    layout->addWidget(title, 0, Qt::AlignVCenter | Qt::AlignLeft);
    return bar;
}

QWidget *MyHomePage::_result() {
    QWidget *section = flowSection(QStringLiteral("result"), nullptr, FlowLayout::RunAlignment::end, kRowSpacing);

    _passwordField = new OutlinedField(texts::password, kPasswordFieldWidth, section);
    _passwordField->setObjectName(QStringLiteral("passwordField"));
    QLineEdit *edit = _passwordField->lineEdit();
    edit->setObjectName(QStringLiteral("passwordEdit"));
    edit->setReadOnly(true);
    monospaceStyle().applyTo(edit);

    _copyButton = buildButton(Icon::contentCopy, texts::copy, [this] { _generator.copyToClipboard(); },
                              Meanings::primary, section);
    _copyButton->setObjectName(QStringLiteral("copyButton"));

    _generateButton = buildButton(Icon::refresh, texts::generate,
                                  [this] {
                                      redrawStep([this] { _generator.generate(); });
                                      _passwordField->lineEdit()->setFocus(Qt::OtherFocusReason);
                                  },
                                  Meanings::primary, section);
    _generateButton->setObjectName(QStringLiteral("generateButton"));

    for (QWidget *control : std::initializer_list<QWidget *>{_passwordField, _copyButton, _generateButton})
        section->layout()->addWidget(control);
    return section;
}

QWidget *MyHomePage::_charList() {
    _charTable = new CharTable;
    _charTable->setObjectName(QStringLiteral("charList"));
    return _charTable;
}

void MyHomePage::redraw() {
    SnackBarHost *host = _snackBarHost;
    _generator.onFailureToGenerate([host] { host->show(buildSnackBar(texts::failedToGenerate, Meanings::danger)); });
    _generator.onCopiedToClipboard([host] { host->show(buildSnackBar(texts::copiedToClipboard)); });

    {
        QLineEdit *edit = _passwordField->lineEdit();
        const QSignalBlocker blocker(edit);
        const QString password = QString::fromStdString(_generator.password());
        if (edit->text() != password)
            edit->setText(password);
    }
    _charTable->setCells(_generator.charList());
}

} // namespace quillmint
