/* Window messages a host sends to or receives from a Recordpane control, and the event codes. C99. */
#ifndef RECORDPANE_MESSAGES_H
#define RECORDPANE_MESSAGES_H

/* Standard messages the host needs. */
#define RP_WM_CREATE 0x0001u
#define RP_WM_DESTROY 0x0002u
#define RP_WM_SETFOCUS 0x0007u
#define RP_WM_CLOSE 0x0010u
#define RP_WM_SHOWWINDOW 0x0018u
#define RP_WM_COMMAND 0x0111u
#define RP_WM_USER 0x0400u

/* The control's message interface. Arguments and results are described beside each name. */
enum {
  RPM_RECALC = 0x401,           /* rebuild and update the scroll bars; 0 */
  RPM_APPLYEDITTEXT = 0x516,    /* put the current item's text into the editor; 0 */
  RPM_PRINT = 0x517,            /* wParam 0x10: through the print proxy when window-less, 0x1: first argument */
  RPM_UPDATE = 0x518,           /* wParam, lParam: the two arguments of the update */
  RPM_SAVEAS = 0x519,           /* wParam: format when lParam is 0; lParam: save-as request, or 0 */
  RPM_RETRIEVE = 0x51A,         /* wParam, lParam: the two arguments of the retrieve */
  RPM_DELETEROW = 0x51B,        /* lParam: row */
  RPM_SORT = 0x51C,             /* apply the sort */
  RPM_SETSORT = 0x51D,          /* lParam: sort text */
  RPM_FILTER = 0x51E,           /* apply the filter */
  RPM_SETFILTER = 0x51F,        /* lParam: filter text */
  RPM_INSERTROW = 0x520,        /* lParam: row before which to insert; 0 appends */
  RPM_GETROW = 0x521,           /* the current row, 1-based; 0 none */
  RPM_GETCOLUMN = 0x522,        /* wParam: tab-id flag; the current column */
  RPM_SCROLLTOROW = 0x523,      /* lParam: row; first visible row + 1 */
  RPM_ROWDOWN = 0x524,          /* first visible row + 1 */
  RPM_ROWUP = 0x525,            /* first visible row + 1 */
  RPM_PAGEDOWN = 0x526,         /* first visible row + 1 */
  RPM_PAGEUP = 0x527,           /* first visible row + 1 */
  RPM_ROWCOUNT = 0x528,         /* rows of the Primary buffer */
  RPM_DELETEDCOUNT = 0x529,     /* rows of the Deleted buffer */
  RPM_FILTEREDCOUNT = 0x52A,    /* rows of the Filter buffer */
  RPM_MODIFIEDCOUNT = 0x52B,    /* modified rows */
  RPM_SCROLLBY = 0x52C,         /* 0x52C to 0x52F: scroll commands; first visible row + 1 */
  RPM_IMPORTFILE = 0x530,       /* lParam: import request, or 0 */
  RPM_RESETROWS = 0x531,        /* reset the rows */
  RPM_SETCOLUMN = 0x532,        /* wParam: column number */
  RPM_RESET = 0x533,            /* filter, sort and group the rows again; the table's answer */
  RPM_MARKPREVIEW = 0x534,      /* set the print-preview mark; 0 */
  RPM_SELECTROW = 0x535,        /* wParam: select (non-zero) or clear; lParam: row, 0 all */
  RPM_GETSELECTEDROW = 0x536,   /* lParam: row after which to search */
  RPM_GETCLICKEDCOLUMN = 0x537, /* column number of the last clicked object; 0 none */
  RPM_GETCLICKEDROW = 0x538,    /* the last clicked row; -1 none */
  RPM_ISROWSELECTED = 0x539,    /* lParam: row */
  RPM_ACCEPTTEXT = 0x53A,       /* lParam, wParam: the two arguments of the accept */
  RPM_GETSQLSELECT = 0x53B,     /* lParam: address of a text pointer */
  RPM_NOOP316 = 0x53C,          /* -1; -5 without object */
  RPM_SETSQLSELECT = 0x53D,     /* lParam: SQL text */
  RPM_RESELECTROW = 0x53E,      /* lParam: row */
  RPM_GETCOLUMNVALUE = 0x53F,   /* wParam: column */
  RPM_SETCOLUMNCODE = 0x540,    /* wParam: column; lParam: code 0 to 6 */
  RPM_SETROWINDICATOR = 0x541,  /* lParam: indicator */
  RPM_HIDEEDIT = 0x542,         /* hide the editor of a read-only object */
  RPM_GETSYSKEY = 0x543,        /* the system character of the running event 2322; 0 outside it */
  RPM_SCROLLBYARG = 0x544,      /* wParam: argument */
  RPM_ACCELERATOR = 0x545,      /* wParam: character */
  RPM_RESETTRANS = 0x546,       /* lParam: transaction object */
  RPM_CANCELPRINT = 0x547,      /* 1 while printing, else -1 */
  RPM_CONTROLEVENT = 0x548,     /* lParam: event record of a control site */
  RPM_GETEDITHWND = 0x549,      /* the editor window; 0 none */
  RPM_GETGRAPH = 0x54A,         /* lParam: object name */
  RPM_GETCOLUMNBYNAME = 0x54B,  /* lParam: column name; its number, 0 none */
  RPM_ISOBJECTNAMED = 0x54C,    /* lParam: name */
  RPM_GETTABLEWORD333 = 0x54D,  /* the table's column count */
  RPM_GETTABLEWORD334 = 0x54E,  /* the table's row count */
  RPM_VALUETABLE = 0x54F,       /* lParam: a table of typed values (recordpane/import.h) */
  RPM_OLEDEACTIVATE = 0x550,    /* lParam: window or 0; 0 */
  RPM_SETCHARSIZE = 0x551,      /* lParam: font; 0 */
  RPM_QAHOOK = 0x552,           /* wParam: argument */
  RPM_SETEVENTCALLBACK = 0x553, /* lParam: an RPNotifyFunc; 0 */
  RPM_GETTEXT340 = 0x554,       /* wParam: buffer size in units; lParam: buffer */
  RPM_ISCHILDSTYLE = 0x555,     /* 1 for a child-style object */
  RPM_PRINTCHECKED = 0x556,     /* print after the shared check */
  RPM_ISCLICKEDFLAGCOLUMN = 0x55B
};

/* Event codes (the high 16 bits of WM_COMMAND's wParam). */
enum {
  RP_EVENT_ITEM_CHANGED = 256,
  RP_EVENT_ITEM_ERROR = 512,
  RP_EVENT_RETRIEVE_ROW = 770,
  RP_EVENT_UPDATE_START = 1024,
  RP_EVENT_UPDATE_END = 1025,
  RP_EVENT_DOUBLE_CLICKED = 1280,
  RP_EVENT_CLICKED = 1281,
  RP_EVENT_DB_ERROR = 1536,
  /* A web-service call failed. Arguments: the operation ("Connect", "Retrieve", "Insert", "Update", "Delete"), the
   * 1-based row (0 for none), the buffer's name, the service ("Assembly:" and the description when it is no URL),
   * the method and the error text, each text valid while the event runs. Answer 0 lets the "Web Service Error"
   * box show the same. */
  RP_EVENT_WS_ERROR = 1537,
  RP_EVENT_ITEM_FOCUS_CHANGED = 1792,
  RP_EVENT_ROW_FOCUS_CHANGED = 2048,
  RP_EVENT_ROW_FOCUS_CHANGING = 2050,
  RP_EVENT_SQL_PREVIEW = 2319, /* arguments: 3, the statement code, the statement text, buffer, row */
  RP_EVENT_SYSTEM_KEY = 2322,
  RP_EVENT_KEY_DOWN = 2326,
  RP_EVENT_HIT_TEST = 2336,
  RP_EVENT_NC_RBUTTON_DOWN = 2337,
  /* A step of a crosstab calculation starts ("Calculating crosstab columns.", "Calculating crosstab rows.",
   * "Populating crosstab.", "Building crosstab."). Argument: the step's text, valid while the event runs. Raised
   * while bit 0x2000 of the first event mask is set. */
  RP_EVENT_CROSSTAB_PROGRESS = 2338,
  RP_EVENT_NC_LBUTTON_DOWN = 2339,
  RP_EVENT_NC_LBUTTON_DBLCLK = 2340,
  RP_EVENT_BUTTON_CLICKING = 2355,
  RP_EVENT_BUTTON_CLICKED = 2356
};

#endif /* RECORDPANE_MESSAGES_H */
