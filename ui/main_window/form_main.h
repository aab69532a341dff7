// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/coefficient_tables.h"
#include "engine/design_request.h"
#include "engine/message_sink.h"
#include "engine/topologies.h"
#include "mathlib/component.h"
#include "mathlib/math_lib.h"
#include "studies/paper/design_file_name.h"
#include "ui/charts/chart_series.h"
#include "ui/files/dialogs.h"
#include "ui/files/result_saver.h"
#include "ui/main_window/memo_report.h"
#include "ui/main_window/tab_controls.h"
#include "ui/tab_feed/tab_feed.h"
#include "ui/tab_feed/undo_actions.h"

class QAction;
class QUndoGroup;
class QDragEnterEvent;
class QDropEvent;
class QMenu;

namespace Ui {
class TFormMain;
}

namespace tessaron {

class CompanionWindows;

// The main window: three topology tabs, each with its radio groups, fields,
// "AC" and "Calc" buttons, report memo and two charts. Owns the numeric
// component, the coefficient tables and the one design request of all tabs.
// The form's fixed names live here; what they do is delegated: the controls
// (tab_controls), the top-level handler, saving (form_main_saving.cpp) and the
// companion windows.
class TFormMain : public QWidget {
    Q_OBJECT

  public:
    explicit TFormMain(QWidget* parent = nullptr);
    ~TFormMain() override;

    // Owned through the window's component root; destroyed with the window.
    TMathLib* MathLib1 = nullptr;

    // Replaces the boxes the window shows (the window keeps using `dialogs`
    // until it is replaced again; the caller keeps it alive).
    void setDialogs(UserDialogs& dialogs) { dialogs_ = &dialogs; }
    // Where the locale's decimal separator comes from; read now and again on
    // every locale change.
    void setDecimalSeparatorSource(std::function<QString()> source);
    const std::string& decimalSeparator() const { return feed_.decimalSeparator(); }

    const DesignRequest& request() const { return request_; }
    const ChartSeries& gainSeries(TopologyKind topology) const;
    const ChartSeries& phaseSeries(TopologyKind topology) const;
    // Each tab's last "Calc" and the signal at its end, as the companion
    // windows follow them.
    const TabFeed& feed() const { return feed_; }
    CompanionWindows& companions() const { return *companions_; }
    // The topology of the tab in front.
    TopologyKind currentTopology() const;

    void FormCreate();

    void GetValuesMF();
    void GetValuesSK();
    void GetValuesPS();

    void MethodMF1(FilterFamily family, int order);
    void MethodMF2(FilterFamily family, int order);
    void MethodSK1(FilterFamily family, int order);
    void MethodSK2(FilterFamily family, int order);
    void MethodPS1(FilterFamily family, int order);
    void MethodPS2(FilterFamily family, int order);

  public Q_SLOTS:
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn6Click();

    // The tab calculates its document, as a "Calc" click does.
    void calculate(TopologyKind topology);
    // Every tab takes its document from `documents` (one step of its undo),
    // and every window shows it; a tab whose document was calculated
    // calculates it again, appending to its report as any "Calc" does.
    void showDocuments(const DesignDocument& documents);

    // Ctrl+S and Ctrl+Shift+E: the report and the curves of the tab in front.
    void saveReport();
    void exportCurves();
    // Ctrl+Shift+S and Ctrl+O: every tab's design in one file, and such a
    // file opened.
    void saveDesign();
    void openDesign();

  public:
    // Every tab shows the document the file holds and calculates it where it
    // had been calculated; or an error box names the file and says why, and
    // nothing changes. Whether it opened.
    bool openDesignFile(const QString& path);
    // The designs saved or opened last, in this session or an earlier one,
    // the latest first.
    const QStringList& recentDesigns() const { return recentDesigns_; }

  protected:
    void changeEvent(QEvent* event) override;
    // A design file dropped on the window is opened.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    // What the window knows of one tab.
    struct Tab {
        TabControls controls;
        std::unique_ptr<MemoReport> report;
        std::unique_ptr<ChartSeries> gain;
        std::unique_ptr<ChartSeries> phase;
        // The last completed "Calc", which names the tab's files.
        std::optional<DesignSummary> lastCompleted;
    };

    // Conversion messages of the readers, shown as plain boxes.
    class ConversionMessages : public MessageSink {
      public:
        explicit ConversionMessages(TFormMain& window) : window_(window) {}

      private:
        void doShowMessage(std::string_view text) override;
        TFormMain& window_;
    };

    // Every handler runs under the top-level handler; returns the error box's
    // text if it failed.
    std::optional<QString> handled(const std::function<void()>& handler);

    Tab& tab(TopologyKind topology);
    const Tab& tab(TopologyKind topology) const;
    void setUpTab(Tab& tab, const FormTab& names);
    void setUpUndo();
    void readDecimalSeparator();
    void getValues(TopologyKind topology);
    void runMethod(TopologyKind topology, int method, FilterFamily family, int order);
    void calc(TopologyKind topology);
    void calcClicked(TopologyKind topology);

    // Saving and exporting (form_main_saving.cpp).
    void setUpSaving();
    void addMenuItems(Tab& tab);
    void addDesignItems(QMenu& menu);
    void rememberDesign(const QString& path);
    // Designs that are no longer there leave the recent ones.
    void dropMissingDesigns();
    void updateSaveActions();
    Tab& tabInFront();
    QString fileStem(const Tab& tab, const char* part = nullptr) const;

    std::unique_ptr<Ui::TFormMain> ui_;
    TComponent components_{nullptr};
    CoefficientTables tables_;
    DesignRequest request_;
    std::array<Tab, Topologies::size> tabs_;
    MessageBoxDialogs messageBoxes_{this};
    UserDialogs* dialogs_ = &messageBoxes_;
    ConversionMessages conversionMessages_{*this};
    std::function<QString()> decimalSeparatorSource_;
    TabFeed feed_;
    // The tabs' undo stacks, the one in front active.
    QUndoGroup* undoGroup_ = nullptr;
    UndoActions undoActions_{};
    ResultSaver saver_;
    QAction* saveReportAction_ = nullptr;
    QAction* exportCurvesAction_ = nullptr;
    QAction* saveDesignAction_ = nullptr;
    QAction* openDesignAction_ = nullptr;
    QStringList recentDesigns_;
    // Last: its windows read the tables, the feed and the charts, so they go first.
    std::unique_ptr<CompanionWindows> companions_;
};

}  // namespace tessaron

// The form names the class without its namespace.
using tessaron::TFormMain;
