#pragma once
// The widgets and kit pieces window headers name as members, declared once:
// a window's header includes this instead of repeating the list.
class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace bv {
class BrowserGrid;
class ClickLabel;
class EntryForm;
class FilterCheck;
class FilterList;
class JalaliDateEdit;
class MonEdit;
class SelectionCheck;
class YesNoChoice;
}  // namespace bv
