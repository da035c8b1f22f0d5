/*
 * qrt32 — a table engine of typed, fixed-layout record tables.
 *
 * Tables belong to clients (16-bit client numbers); each client keeps a
 * catalogue table "SysTab" that maps table names to descriptors.  Every
 * operation is a plain C function.  Operations whose names begin with Tb take
 * a TableInfo pointer; the others take a client number and a table name.
 *
 * Calling convention: every export uses the C calling convention (__cdecl)
 * on every platform.  16-bit quantities (client numbers, record numbers,
 * field positions, counts, lengths) travel in 32-bit arguments of which only
 * the low 16 bits count.  Failures are answered as result codes or null
 * pointers; nothing unwinds across the library boundary.
 *
 * Names (table, field and type names) may be passed NUL-terminated or
 * length-prefixed; a first byte that is at most 64 read as a signed char marks
 * the length-prefixed form.
 */
#ifndef QRT32_H
#define QRT32_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Result codes --------------------------------------------------------- */

#define TB_OK 0
#define TB_ERR_NOT_FOUND 2     /* unknown client, table or record */
#define TB_ERR_BAD_FIELD 3     /* field position or name unknown */
#define TB_ERR_NO_MEMORY 4     /* memory could not be allocated or grown */
#define TB_ERR_NO_FILE 5       /* file missing */
#define TB_ERR_BAD_FILE 6      /* not a readable table file of this engine */
#define TB_ERR_SIZE 8          /* buffer length wrong */
#define TB_ERR_RECNO 9         /* record number 0 or beyond the count */
#define TB_ERR_NOT_WRITABLE 11 /* table not opened for writing */
#define TB_ERR_NO_TABLE 13
#define TB_ERR_OPEN_STATE 19   /* table open (or closed) when it must not be */
#define TB_ERR_BASE_FIELDS 30
#define TB_ERR_BASE_TYPE 100
#define TB_ERR_UNSUPPORTED (-1) /* operation on a TB_DISK table */
#define TB_ERR_BAD_TYPE (-34)   /* unknown type name */
#define TB_ERR_DISK_FULL (-89)

/* Open modes. */
#define TB_OPEN_READ 1
#define TB_OPEN_NEW 2
#define TB_OPEN_UPDATE 4

/* Add modes. */
#define TB_ADD_FIRST 1
#define TB_ADD_LAST 2
#define TB_ADD_SORTED 4

/* Sort orders. */
#define TB_SORT_NONE 0
#define TB_SORT_DESC 1
#define TB_SORT_ASC 2

/* Storage kinds (the flags word of a table). */
#define TB_STATIC_MEM 0
#define TB_DISK 2
#define TB_DYNAMIC_MEM 4

/* The format version of every table this engine creates or writes. */
#define TB_VERSION 106

/* ---- Shared types ---------------------------------------------------------- */

/* A name slot: a length-prefixed upper-case name followed by a NUL byte. */
#define TB_NAME_SLOT 21
typedef char TbName[TB_NAME_SLOT];

/* The table descriptor.  Owned by the engine; callers read it but change it
 * only through the engine's operations. */
typedef struct TableInfo {
    uint16_t version;        /* table format version, TB_VERSION */
    char *name;              /* table name as defined */
    char *fileName;          /* table file path, or null */
    uint16_t flags;          /* storage kind */
    uint16_t fieldCount;     /* n */
    TbName *fieldNames;      /* n+1 slots; slot i-1 names field i */
    TbName *fieldTypes;      /* n+1 slots; type name of field i */
    int32_t *fieldOffsets;   /* n+1 entries; offset of field i at i-1 */
    uint16_t capacity;       /* records for which storage is reserved */
    uint16_t recordSize;     /* bytes per record */
    uint16_t currentRecord;  /* record last read, written, added or deleted */
    uint16_t recordCount;    /* at most 65535 */
    void *dataHandle;        /* the movable block holding the records */
    uint8_t *data;           /* its address as of the last lock */
    uint8_t modified;        /* 1 once changed since created or saved */
    uint8_t openMode;        /* 0 while closed, else the open mode */
    uint8_t *recordBuffer;   /* zero-filled scratch record */
    uint16_t xrefCounter;    /* XREF change counter */
    uint16_t sortOrder;      /* TB_SORT_... */
    uint16_t growth;         /* records added to the capacity when growing */
    uint16_t headerFlag;     /* kept for the table file only */
    uint16_t keyFieldCount;  /* leading fields forming the sort key */
    uint16_t xrefRecord;     /* XREF record */
    uint16_t reserved;       /* 0 */
    uint16_t tableType;      /* caller's classification number */
    char *applicationName;   /* "APPLICATION" when created */
    int32_t *fieldSizes;     /* n+1 entries; size of field i at i-1 */
    /* Engine-internal: records for which bytes are actually reserved in the
     * data block (at least capacity; lets growth be amortised). */
    uint32_t reservedRecords;
    /* Engine-internal: the value its SysTab record keeps for it. */
    uint32_t catalogueHandle;
} TableInfo;

/* A client: the owner of a set of tables. */
typedef struct TbClient {
    uint16_t ownerKey;       /* client number, or the key given to TbGetCursor */
    uint32_t tableList;      /* always 0 */
    uint16_t clientNumber;
    TableInfo *catalogue;    /* the client's SysTab */
    struct TbClient *next;   /* next (older) client */
} TbClient;

/* A SysTab record: idTable BUFFBYTE21, PTable LONGINT (25 bytes).  PTable is
 * the descriptor's address in 32-bit builds and a 32-bit handle that
 * TbTableFromHandle resolves in 64-bit builds. */
#define TB_SYSTAB_RECORD_SIZE 25

/* ==== Table definition and catalogue ======================================= */

TbClient *GetTbClient(int32_t client, int32_t create);
TableInfo *GetSystemTable(int32_t client);
TableInfo *GetTableInfo(int32_t client, const char *table);
TableInfo *GetTable(TbClient *client, const char *table);
TableInfo *SearchSystemTT(TableInfo *catalogue, const char *table, uint16_t *recno);
int32_t GetTableIdx(int32_t client, const char *table);
TableInfo *GetTableInfoIdx(int32_t client, const char *table, int32_t index);
uint32_t GetTableList(int32_t client);
TableInfo *NewTable(const char *table, const char *file, int32_t flags, int32_t count,
                    const TbName *names, const TbName *types, int32_t capacity);
/* 0 when defined; the existing descriptor when the name is taken;
 * TB_ERR_BAD_TYPE when a type name is unknown (nothing defined). */
intptr_t DefineTable(int32_t client, const char *table, const char *file, int32_t flags,
                     int32_t count, const TbName *names, const TbName *types,
                     int32_t capacity, int32_t sortOrder, int32_t keyCount);
intptr_t _DefineTable(int32_t client, const char *table, const char *file, int32_t flags,
                      int32_t count, const TbName *names, const TbName *types,
                      int32_t capacity, int32_t sortOrder, int32_t keyCount);
uint16_t CalculateSize(const TbName *types, int32_t *offsets, int32_t *sizes, int32_t count);
int32_t GetTypeSize(const char *type);
int32_t OpenTable(int32_t client, const char *table, int32_t mode);
int32_t CloseTable(int32_t client, const char *table);
int32_t TableDelete(int32_t client, const char *table);
int32_t CreateTable(int32_t client, const char *table);
int32_t ResetTable(int32_t client, const char *table);
int32_t SetTableType(int32_t client, const char *table, int32_t type);
int32_t SetTableGrowth(int32_t client, const char *table, int32_t growth);
int32_t GetTableGrowth(int32_t client, const char *table, uint16_t *growth);
int32_t RenameTable(int32_t client, const char *oldName, const char *newName);
int32_t RenameTableFile(int32_t client, const char *table, const char *file);
int32_t TableExists(const TableInfo *table, const char *name);
int32_t TableExist2(const TableInfo *table, const char *name);
uint16_t CountStrList(const void *head);
/* The descriptor a SysTab PTable value names (null when none). */
TableInfo *TbTableFromHandle(uint32_t handle);

/* ==== Record storage ======================================================= */

int32_t TbOpenTable(TableInfo *table, int32_t mode);
int32_t TbCloseTable(TableInfo *table, int32_t ignored);
int32_t OpenTableMem(TableInfo *table, int32_t mode);
int32_t OpenTableStaticMem(TableInfo *table, int32_t mode);
int32_t CloseTableMem(TableInfo *table);
int32_t CloseTableStaticMem(TableInfo *table);
int32_t OpenTableDisk(TableInfo *table, int32_t mode);
int32_t CloseTableDisk(TableInfo *table, int32_t mode);
int32_t DeallocateStaticMemTable(TableInfo *table);
int32_t TbGetRecord(TableInfo *table, int32_t recno, void *buffer, int32_t length);
int32_t TbSetRecord(TableInfo *table, int32_t recno, const void *buffer, int32_t length);
int32_t TbAddRecord(TableInfo *table, const void *buffer, int32_t length, int32_t mode);
int32_t TbDeleteRecord(TableInfo *table, int32_t recno);
int32_t TbResetTable(TableInfo *table);
uint16_t TbGetNbRecs(const TableInfo *table);
uint16_t GetNbRecs(int32_t client, const char *table);
void *TbGetRecordAddress(TableInfo *table, int32_t recno);
void *TbGetFieldAddress(TableInfo *table, int32_t recno, int32_t field);
int32_t TbSetXREFChk(TableInfo *table, int32_t code);
uint32_t TbGetXREFChk(TableInfo *table);
uint32_t GetXREFChk(int32_t client, const char *table);
int32_t TbInsRecord(TableInfo *table, int32_t a, int32_t b, int32_t c);
int32_t InsRecordStaticMem(TableInfo *table, const void *buffer, int32_t length, int32_t slot);
int32_t InsertRecordStaticMem(TableInfo *table, const void *buffer, int32_t length);
uint32_t TbTableSize(const TableInfo *table);
int32_t ResizeTable(int32_t client, const char *table);
int32_t GetRecord(int32_t client, const char *table, int32_t recno, void *buffer, int32_t length);
int32_t GetTableRecord(int32_t ignored, TableInfo *table, int32_t recno, void *buffer,
                       int32_t length);
int32_t SetRecord(int32_t client, const char *table, int32_t recno, const void *buffer,
                  int32_t length);
int32_t AddRecord(int32_t client, const char *table, const void *buffer, int32_t length,
                  int32_t mode);
int32_t DeleteRecord(int32_t client, const char *table, int32_t recno);

/* The per-storage-kind routines behind the Tb operations. */
int32_t GetRecordStaticMem(TableInfo *table, int32_t recno, void *buffer, int32_t length);
int32_t GetRecordMem(TableInfo *table, int32_t recno, void *buffer, int32_t length);
int32_t GetRecordDisk(TableInfo *table, int32_t recno, void *buffer, int32_t length);
int32_t SetRecordStaticMem(TableInfo *table, int32_t recno, const void *buffer, int32_t length);
int32_t SetRecordMem(TableInfo *table, int32_t recno, const void *buffer, int32_t length);
int32_t SetRecordDisk(TableInfo *table, int32_t recno, const void *buffer, int32_t length);
int32_t AddRecordStaticMem(TableInfo *table, const void *buffer, int32_t length, int32_t mode);
int32_t AddRecordMem(TableInfo *table, const void *buffer, int32_t length, int32_t mode);
int32_t AddRecordDisk(TableInfo *table, const void *buffer, int32_t length, int32_t mode);
int32_t DeleteRecordStaticMem(TableInfo *table, int32_t recno);
int32_t DeleteRecordMem(TableInfo *table, int32_t recno);
int32_t DeleteRecordDisk(TableInfo *table, int32_t recno);
int32_t InsRecordMem(TableInfo *table, int32_t a, int32_t b, int32_t c);
int32_t InsRecordDynamicMem(TableInfo *table, int32_t a, int32_t b, int32_t c);
int32_t InsRecordDisk(TableInfo *table, int32_t a, int32_t b, int32_t c);

/* ==== Table files ========================================================== */

/* Saves under path (either name form); the buffer then holds the file's name
 * and extension.  A failed save leaves any previous file as it was. */
int32_t SaveTable(int32_t client, const char *table, char *path);
int32_t TbSaveTable(TableInfo *table);
int32_t SaveTableDisk(TableInfo *table);
int32_t WriteCompiledFileStaticMem(TableInfo *table);
int32_t ReadCompiledFileStaticMem(TableInfo *table);
/* Defines and loads a table from a file.  outName (at least 21 bytes) gets the
 * table's name: the stored one, or the file's base name when the client has
 * that one.  Answers 0, 5, 6, a negated open error, or the descriptor of a
 * table that already holds the chosen name. */
intptr_t fOpenTable(int32_t client, const char *path, char *outName, int32_t mode);
/* An extra of this engine: defines and loads a table from a file under the
 * given name, whatever names the file holds.  Answers 0, 5, 6, a negated open
 * error, or the descriptor of a table that already holds the name (nothing is
 * loaded then). */
intptr_t fOpenTableAs(int32_t client, const char *path, const char *name, int32_t mode);
int32_t WriteTableHeader(int32_t file, TableInfo *table);
int32_t WriteTableData(TableInfo *table, int32_t file, uint32_t count);
int32_t ReadTableHeader(int32_t file, TableInfo *table, int32_t allocate);
int32_t ReadTableData(TableInfo *table, int32_t file, uint32_t count);
uint32_t TbfHeaderSize(const TableInfo *table);

/* ==== Sorting and searching ================================================ */

int32_t SortTable(int32_t client, const char *table, int32_t order, int32_t k);
int32_t TbSortTable(TableInfo *table, int32_t order, int32_t k);
int32_t SortStaticTable(int32_t ignored, TableInfo *table, int32_t order, int32_t k);
int32_t SortDynamicTable(int32_t ignored, TableInfo *table, int32_t order, int32_t k);
/* 1 when record a precedes record b in the order. */
int32_t SortRecords(TableInfo *table, int32_t k, int32_t order, const void *a, const void *b);
/* Key searches copy the found record into key and set *recno (0 first). */
int32_t TbSearchKey(TableInfo *table, int32_t k, void *key, uint16_t *recno);
int32_t SearchKey(int32_t client, const char *table, int32_t k, void *key, uint16_t *recno);
int32_t _sqSearchKey(TableInfo *table, int32_t k, void *key, uint16_t *recno);
int32_t _stSearchKey(TableInfo *table, int32_t k, void *key, uint16_t *recno);
int32_t _SearchFirst(TableInfo *table, int32_t k, void *key, uint16_t *recno);
/* Ref searches answer the record number, or 0. */
int32_t TbSearchRef(TableInfo *table, int32_t k, const void *key);
int32_t _sqSearchRef(TableInfo *table, int32_t k, const void *key);
int32_t _stSearchRef(TableInfo *table, int32_t k, const void *key);
int32_t SearchRecord(int32_t client, const char *table, const char *field, const void *value,
                     int32_t ignored, uint16_t *recno);
int32_t _sqSearchRecord(int32_t client, const char *table, const char *field, const void *value,
                        int32_t ignored, uint16_t *recno);

/* Compares two field images by the field's type name; size bounds text. */
int32_t tMemCmp(const void *a, const void *b, const char *type, int32_t size);
/* Length-prefixed texts; a final '%' on the right matches any character. */
int32_t sstrcmp(const char *left, const char *right);
/* Record images compared on their first k fields (op is not used). */
int32_t CmpRecords(TableInfo *table, int32_t k, const void *a, const void *b, int32_t op);
int32_t CmpNbRecords(TableInfo *table, int32_t k, const void *image, int32_t recno, int32_t op);
int32_t TbCmpRecords(TableInfo *table, int32_t k, const void *a, const void *b, int32_t op);
int32_t _stSearchInsPos(TableInfo *table, int32_t k, const void *record);
int32_t _SearchFirstRef(TableInfo *table, int32_t k, const void *key, uint16_t *recno);

/* ==== Cursors and clients ================================================= */

/* A fresh client number (one above the newest client's) owned by ownerKey. */
int32_t TbGetCursor(int32_t ownerKey);
int32_t CloseCursor(int32_t client);
int32_t ClientDone(int32_t ownerKey);
int32_t AllClientDone(void);
int32_t CloseCursorTables(int32_t client, TableInfo *catalogue);
TbClient *GetTableOfClients(void);
/* Stores up to *count client numbers holding the table; *count := stored. */
int32_t FindTableCursor(const char *table, uint16_t *count, uint16_t *clients);

/* ==== Fields and values ================================================== */

/* A field is named by its position (1..field count) or by its name, in
 * either name form and any letter case.  Raw field reads and writes pass a
 * length equal to the field's size; a null buffer is refused with
 * TB_ERR_SIZE.  Text is written into n bytes: NUL-terminated when shorter
 * than n, else cut to n characters without a terminator. */
int32_t TbGetField(TableInfo *table, int32_t recno, int32_t field, void *buffer, int32_t length);
/* Never moves the record, even in a sorted table. */
int32_t TbSetField(TableInfo *table, int32_t recno, int32_t field, const void *buffer,
                   int32_t length);
/* The position when it names a field, else the name. */
int32_t GetFieldStaticMem(TableInfo *table, const char *name, int32_t field, int32_t recno,
                          void *buffer, int32_t length);
int32_t SetFieldStaticMem(TableInfo *table, const char *name, int32_t field, int32_t recno,
                          const void *buffer, int32_t length);
int32_t GetField(int32_t client, const char *table, const char *name, int32_t field,
                 int32_t recno, void *buffer, int32_t length);
/* On a sorted table the changed record moves to its sorted place. */
int32_t SetField(int32_t client, const char *table, const char *name, int32_t field,
                 int32_t recno, const void *buffer, int32_t length);
/* Position 1..field count, or 0. */
int32_t GetFieldPos(const TableInfo *table, const char *name);
int32_t GetFldPos(const TableInfo *table, const char *name);
/* The stored name slot into name (21 bytes). */
int32_t GetFldName(const TableInfo *table, int32_t field, char *name);
/* Field 0 asks by name.  The type slot goes into type (21 bytes); the answer
 * is the field's size, or 2 when there is no such field. */
int32_t GetType(const TableInfo *table, const char *name, int32_t field, char *type);
int32_t GetVarType(const TableInfo *table, const char *name, int32_t field, char *type);
/* The field's size, or 0 when the table or the field is unknown. */
uint16_t GetDataType(int32_t client, const char *table, const char *name, int32_t field,
                     char *type);
/* Copies between a caller's record image and value: direction 1 out of the
 * record, 0 into it, any other not at all.  Answers 0 or 2. */
int32_t BufFieldByPos(const TableInfo *table, int32_t field, void *record, void *value,
                      const char *type, int32_t length, int32_t direction);
/* By name; the field's type slot goes into type.  Beeps when it fails. */
int32_t BufField(const TableInfo *table, const char *name, void *record, void *value, char *type,
                 int32_t length, int32_t direction);
int32_t BufFieldNP(const TableInfo *table, const char *name, int32_t field, void *record,
                   void *value, char *type, int32_t length, int32_t direction);
/* Field 0 answers 0 and writes nothing. */
int32_t TbGetValue(TableInfo *table, int32_t field, int32_t recno, char *text, int32_t n);
/* Field 0 asks by name. */
int32_t TbSetValue(TableInfo *table, const char *name, int32_t field, int32_t recno,
                   const char *text, int32_t ignored);
int32_t GetValue(int32_t client, const char *table, const char *name, int32_t field,
                 int32_t recno, char *text, int32_t n);
int32_t SetValue(int32_t client, const char *table, const char *name, int32_t field,
                 int32_t recno, const char *text, int32_t ignored);
/* Text of a field of a caller's record image; text must hold the field's
 * size + 1 bytes, and at least 16. */
int32_t TbGetRecBuffValue(const TableInfo *table, int32_t field, const void *record, char *text);
int32_t TbSetRecBuffValue(const TableInfo *table, int32_t field, void *record, const char *text);
/* Records the sort order and key-field count; no record moves. */
int32_t TbSetSortFlags(TableInfo *table, int32_t order, int32_t keys);
int32_t SetSortFlags(int32_t client, const char *table, int32_t order, int32_t keys);

/* ==== Record walks, text records and selection ============================= */

/* Walks a run of records with equal keys.  *position is the record last
 * delivered (0 before the first); each call compares that record (record 1
 * while *position is 0) with the next on the first k fields and, when they
 * agree (or k is 0), delivers the next and advances *position.  Answers 0,
 * 2 at the end of the run, 13 for a null table. */
int32_t _TbGetNextRecord(TableInfo *table, int32_t k, uint16_t *position, void *record);
/* The same walk; the next record's address, or null at the end or for a
 * null table. */
void *_TbGetNextRecordAddress(TableInfo *table, int32_t k, uint16_t *position);
/* The same walk; the next record as delimited text (see TbGetASCIIRecord). */
int32_t _TbGetNextASCIIRecord(TableInfo *table, int32_t k, uint16_t *position, char *text,
                              int32_t ignored, int32_t separator);
/* Record recno as the text of each field joined by the separator (its low
 * byte).  text is emptied first and must hold the whole line.  Answers 0, or
 * the last failing TbGetValue result. */
int32_t TbGetASCIIRecord(TableInfo *table, int32_t recno, char *text, int32_t ignored,
                         int32_t separator);
/* The field names joined by the separator, appended to the text already in
 * text (callers pass an empty one).  Answers 0, or 2 when a name could not
 * be taken. */
int32_t TbGetASCIITableFLdNames(TableInfo *table, char *text, int32_t ignored, int32_t separator);

/* Copies into the target table (emptied first) every record of the source
 * table for which a list of m conditions holds.  Both tables belong to the
 * client; values is a record image of the source's layout.
 *
 * Condition j (1..m; element 0 of each array is not used):
 *   fields[j]      the field number f (1..field count of the source; a
 *                  condition naming any other number is left out);
 *   operators[j]   one byte: '<' (60), '=' (61), '>' (62), and for the
 *                  two-character operators the sum of their codes:
 *                  121 "<=", 122 ">=", 124 "<>" (not equal);
 *   connectives[j] 'A' (and) or 'O' (or); connectives[1] is not used.
 * Condition j compares field f of the value record with field f of the
 * source record, the value on the left: it holds when
 *   value-field  operator  record-field
 * (so '<' with the value 10 keeps the records whose field is above 10).
 * The list is read from left to right without precedence: the truth value
 * starts as the first condition's, and each later condition j is combined
 * into it with connectives[j] (any letter other than 'A' and 'O' gives
 * false).  With no condition left, every record is copied.
 *
 * Records are appended to the target (TB_ADD_LAST) with the target's record
 * size.  Answers 13 when either table is unknown, 19 when they are the same
 * table; otherwise the result of the last record added (0 when none). */
int32_t QRTSelect(int32_t client, const char *source, const char *target, const void *values,
                  int32_t m, const uint16_t *fields, const char *operators,
                  const char *connectives);
/* 1 when the comparison result r satisfies the operator text: "<", "=", ">",
 * "<=", ">=", "<>" and "!=" have their usual meanings; any other text is
 * read by the running sum of its character codes (60 less, 61 equal, 62
 * greater, 121 at most, 122 at least, 124 not equal, after any character). */
int32_t bOperatorTest(const char *op, int32_t r);
/* 'A': both true; 'O': either true; any other connective: 0. */
int32_t bLogicalFields(int32_t left, int32_t right, int32_t connective);

/* ==== Text import, export and batch files ================================== */

/* Text files hold one record a line, fields separated by one byte (the low
 * byte of a separator argument).  A line is read with its line end and holds
 * at most 4,799 bytes; lines beginning with "//" and empty lines are skipped
 * by every loop below.  Token modes keep some bytes of a token and drop the
 * rest: 0 all but the double quote; 1 letters "A".."z", digits, "_", ".",
 * space and "-"; 2 bytes 45..127, space, both quotes and the bytes 153, 169. */

/* Reads the next line (through its line feed, or to the end of the file)
 * into line, which holds 4,800 bytes; a longer line comes in pieces of
 * 4,799 bytes.  Answers the bytes read, 0 at the end of the file. */
int32_t ReadLn(int32_t file, char *line);
/* The number of separators in text, plus 1. */
int32_t CountToken(const char *text, int32_t separator);
/* Token n (from 1) of text, after the spaces that begin it, with the bytes
 * that mode keeps, into out (which must hold the token).  Answers 0. */
int32_t GetToken(const char *text, int32_t separator, int32_t n, char *out, int32_t mode);
/* Token f of line into field f of the record image, for every field; the
 * line end (CR, LF) is never part of the last field.  Answers the result of
 * the last field conversion. */
int32_t ConvertASCII2QRTRecord(TableInfo *table, const char *line, void *record,
                               int32_t separator, int32_t mode);
/* The number of a record agreeing with the image on the table's key fields,
 * or 0 (always 0 for a table without key fields). */
uint16_t TbIsDuplicateRecord(TableInfo *table, const void *record);
/* Adds the record of a line, or overwrites the record with the same key.
 * Answers 0 when added (or when the token count is not the field count:
 * nothing happens), -1 when a record was replaced, else the failure. */
int32_t AddASCIIRecord(TableInfo *table, const char *line, int32_t separator, int32_t mode);
/* Deletes the record with the key of the line (the table must be open for
 * writing).  Answers 0, or the conversion or deletion failure. */
int32_t DeleteASCIIRecord(int32_t client, TableInfo *table, const char *line, int32_t separator,
                          int32_t mode);

/* Text-file loops.  Lines whose result is not 0 (failures, replaced
 * duplicates, lines longer than 4,799 bytes: 8) are copied, whole, to the
 * error file: the text file's path up to the last "." of its last part, then
 * ".ERR" (".ERR" appended when that part has no dot; no error file when its
 * only dot begins it, or when the text file itself would be the error file).
 * The error file is written only when a line goes to it, and replaces the
 * earlier one once whole; a loop that copies no line to it removes an
 * earlier run's error file, so that none is left beside a clean import.
 * Answers -1 when the text file cannot be opened, else the result of the
 * last record line (0 when none). */
int32_t ImportASCII2Table(const char *path, TableInfo *table, int32_t separator, int32_t mode);
int32_t DeleteASCIIInTable(int32_t client, const char *path, TableInfo *table, int32_t separator,
                           int32_t mode);
/* The same on a defined table; 0 when the table is not defined. */
int32_t ImportASCII2QRTTable(int32_t client, const char *path, const char *table,
                             int32_t separator, int32_t mode);
int32_t DeleteASCIIInQRTTable(int32_t client, const char *path, const char *table,
                              int32_t separator, int32_t mode);
/* The same on a table file: loaded, changed, saved back and closed.
 * Answers the load failure, else the save failure, else CloseTable's. */
int32_t ImportASCII2QRTFile(int32_t client, const char *path, const char *tableFile,
                            int32_t separator, int32_t mode);
int32_t DeleteASCIIInQRTFile(int32_t client, const char *path, const char *tableFile,
                             int32_t separator, int32_t mode);

/* Batch files: lines "text file;table file" (BatchImport, BatchDelete), or a
 * line "BASE;container file" followed by lines "text file;table name"
 * (BatchBaseImport, BatchBaseDelete).  Paths keep every character but the
 * double quote, the line end and surrounding blanks; table names are read in
 * mode 1.  Each base is saved and closed before the next "BASE" line and at
 * the end; a base whose head or member name is a table the client held
 * before is refused (its lines skipped, its file untouched) and the batch
 * answers TB_ERR_OPEN_STATE, as it answers a failed save's code.  The text
 * files of a base are read in mode 1, or exactly when ExportBase2ASCII wrote
 * them in exact text (see there).
 * An unopenable batch file is told in a box (caption: its path) and answers
 * -1; otherwise the answer is the result of the last line processed. */
int32_t BatchImport(int32_t client, const char *path);
int32_t BatchDelete(int32_t client, const char *path);
int32_t BatchBaseImport(int32_t client, const char *path);
int32_t BatchBaseDelete(int32_t client, const char *path);

/* Record recno as delimited text appended to text.  size is the room of
 * text in bytes, the NUL included (0: text holds any line); a line that does
 * not fit is cut and answers 8.  Else 0, or the last failing TbGetValue. */
int32_t _TbRecordToASCII(TableInfo *table, int32_t recno, char *text, int32_t size,
                         int32_t separator);
/* Writes every record as a line ending in CR LF into the file named by the
 * first 8 characters of the table name and ".TXT", in the current directory
 * (characters that cannot be part of a file name become "_"); separator 0
 * means ";".  The previous file stays as it was unless the export is whole.
 * Answers 0 (also for an unknown table: no file), the last conversion
 * failure, or the failure of writing the file. */
int32_t ExportTable2ASCII(int32_t client, const char *table, int32_t separator);
/* The same into the file path given. */
int32_t ExportTable2ASCIIFile(int32_t client, const char *table, const char *path,
                              int32_t separator);
/* Every member table of the base with this head table, to (export) or from
 * (import, mode 1) the member's .TXT file in the current directory, named as
 * ExportTable2ASCII names it; a member whose name gives the file of an
 * earlier member gets instead the first free "NAME~N.TXT" (8 characters at
 * most before ".TXT", N from 1, no other member's own name), the same for
 * export and import.  A member whose every text plain text carries
 * (what mode 1 keeps, no separator, no blank beginning a line, lines
 * shorter than 4,799 bytes) is written as ExportTable2ASCII writes it; any
 * other member's file is exact text: its first line is the comment
 * "//QRT32 EXACT TEXT", and each record line holds the fields exactly as
 * held (length-prefixed texts may hold NUL), a byte that cannot stand for
 * itself (the separator, CR, LF, NUL, DLE, the "/" that would begin a
 * comment) written as DLE (16) and two upper-case hex digits.  The import
 * reads a file that begins with that line exactly (lines of any length; a
 * line with another field count or a broken escape fails with 6 and goes to
 * the error file) and any other file, such as one typed by hand, in mode 1.
 * Answer 0 (also for an unknown head table), or the last failure: of a
 * member's export, 5 when a member's text file cannot be read, or the first
 * line of a member that could not be stored (a replaced record is none). */
int32_t ExportBase2ASCII(int32_t client, const char *head, int32_t separator);
int32_t ImportASCII2Base(int32_t client, const char *head, int32_t separator);
/* The "EXPORTBASE" dialog for exporting (importing) a base container file,
 * owned by the window; answers 0. */
int32_t CallExportASCII(int32_t ignored, void *owner);
int32_t CallImportASCII(int32_t ignored, void *owner);

/* ==== Record-image conversions and the cipher ============================== */

/* A value's bytes and its text, by type name (either name form).  value holds
 * the type's size in bytes; text for QRTDataToLPSTR must hold that size + 1
 * bytes, and at least 16.  Both answer 0 (TB_ERR_SIZE for a null buffer). */
int32_t LPSTRToQRTData(const char *text, void *value, const char *type);
int32_t QRTDataToLPSTR(char *text, const void *value, const char *type);
/* Up to 31 characters of codes 33 to 126, not ending in a backslash, into a
 * cipher text of 32 such characters (cipher holds 33 bytes); 0, or -1 when
 * the text is not acceptable. */
int32_t QRT_encrypt(const char *plain, char *cipher);
/* plain holds 32 bytes; answers the plain text's length + 1, or -1 when the
 * text is not a cipher text. */
int32_t QRT_decrypt(const char *cipher, char *plain);

/* ==== Bases ================================================================ */

/* A base is a head table (one record per member table: IdTable STRING20,
 * DataFile STRING80, Flags, NbField, OpenFlag, CloseFlag, MaxRecs, SortFlag,
 * SortFld INTEGER, XREFCHK LONGINT) and the member tables it lists, kept as
 * separate table files or in one base container file (".MBF").  A base path
 * gives the head table's name: its name part with one trailing "." removed,
 * in upper case.  Relative DataFile names are taken relative to the directory
 * of the base path; the current directory is never changed. */
int32_t CreateTTs(int32_t client, const char *headPath, const char *structPath);
int32_t DefineTTs(int32_t client, const char *headPath, const char *structPath);
/* 0, 30, 100, or the descriptor of a member already defined. */
intptr_t CreateBase(int32_t client, const char *headPath, const char *structPath);
intptr_t DefineBase(int32_t client, const char *head, const char *structure);
int32_t OpenBase(int32_t client, const char *path, int32_t mode);
int32_t CloseBase(int32_t client, const char *path);
int32_t SaveBase(int32_t client, const char *path);
int32_t SaveAsBase(int32_t client, const char *head, const char *newPath);
int32_t SaveBase2Tables(int32_t client, const char *path);
int32_t ResetBase(int32_t client, const char *path);
int32_t SortBase(int32_t client, const char *path);
/* text gets "Files Not Found : " and "  " + DataFile for each missing member
 * file: it must hold 19 + 82 bytes per head record. */
int32_t CheckBase(int32_t client, const char *path, char *text);
int32_t DeleteBaseDb(int32_t client, const char *path, int32_t closeHead);
int32_t DeleteBase(int32_t client, const char *path);
int32_t IsBaseModified(int32_t client, const char *path);
int32_t SetBaseModified(int32_t client, const char *path, int32_t flag);
uint32_t BaseSize(int32_t client, const char *path);
int32_t IsTableInBase(int32_t client, const char *path, const char *table);
/* Writes the base whose head table the path's name gives into one container
 * at path: the whole file stays below 1 MiB (else -89, nothing written), and
 * a failed write leaves any previous file as it was. */
int32_t MBFWriteAllInOne(int32_t client, const char *path);
/* 0 (also for a null or empty path) or -1; a file of 1 MiB or more is refused
 * with a message box.  A damaged container defines nothing. */
int32_t MBFOpenAll(int32_t client, const char *path, int32_t mode);
/* Reads the index of the container open as file and defines it ("~QZINDEX"). */
intptr_t OpenMBFHeader(int32_t client, int32_t file, TableInfo **index);
/* Defines the table whose image starts at offset: 0 (*out the table), 6, or
 * the descriptor of a table already holding its name (*out null). */
intptr_t ReadTableImage(int32_t client, int32_t file, uint32_t offset, TableInfo **out);
int32_t fWriteHeader(int32_t file, const TableInfo *index);
int32_t fWriteTable(int32_t client, int32_t file, const char *table);

/* ==== Bases in container files ============================================= */

/* The path buffers of SaveMBase, CloseMBase, SortMBase, DoMBase, CreateMBase
 * and UpDateMBase are normalised in place: ".MBF" is added when the path has
 * no extension.  The caller leaves room for it: a buffer of the path's length
 * + 5 bytes (the path, ".MBF" and the NUL); a path that has an extension needs
 * no more than itself.  Nothing is written past those bytes; a buffer of 128
 * bytes holds every path these operations take (127 characters at most). */
int32_t OpenMBase(int32_t client, const char *path, int32_t mode);
int32_t SaveMBase(int32_t client, char *path);
int32_t CloseMBase(int32_t client, char *path);
int32_t SortMBase(int32_t client, char *path);
/* Codes: 1 open a base extracted beside the container, 2 close, 3 sort,
 * 4 write; any other code answers 0.  Code 1 opens the container itself when
 * its first entry names it (a base never extracted), and deletes only the
 * extracted files whose tables the container holds byte for byte: never a
 * container, never a file changed since. */
intptr_t DoMBase(int32_t client, char *path, int32_t mode, int32_t code);
/* head (at least 21 bytes) gets the new head table name once the container
 * is written; a failed write renames nothing and leaves head as it was. */
int32_t SaveASMBase(int32_t client, char *head, const char *newPath);
intptr_t CreateMBase(int32_t client, char *path, const char *baseName);
int32_t UpDateMBase(int32_t client, char *path, const char *headPath);
int32_t DeleteMBase(int32_t client, const char *path);
intptr_t OpenMBaseTable(int32_t client, const char *path, const char *fileName);

/* ==== Container files ====================================================== */

/* A 29-byte header (u16 100, the length-prefixed signature "MFP" in 21 bytes,
 * u16 entry count, u32 index image size), the index table "~QZINDEX" as a
 * table image, then the packed contents.  Paths given in char buffers are
 * converted to upper case in place. */
uint16_t MFPHeadSize(void);
int32_t IsMFPFile(const char *path);
int32_t New_MFP(int32_t client, const char *name, TableInfo **index);
int32_t Add2Header(char *path, TableInfo *index);
int32_t Import2Header(char *source, const char *recorded, TableInfo *index);
int32_t AddTable2Header(int32_t client, const char *table, TableInfo *index);
int32_t DeleteInHeader(char *path, TableInfo *index);
int32_t FindInHeader(char *path, TableInfo *index, uint16_t *recno);
/* 1 when the file's time, date or size differ from the entry's, else 0. */
int32_t Modified(char *path, TableInfo *index, int32_t recno);
uint32_t GetTmpBuffSize(TableInfo *index, int32_t first, int32_t last);
/* Writes the header and the saved index file; a failed write leaves any
 * previous container as it was. */
int32_t WriteHeader(const char *container, const char *indexFile, const TableInfo *index);
/* Extracts the index beside the container as "~QZINDEX.SHT" and loads it. */
intptr_t ExtractHeader(const char *container, TableInfo **index, int32_t client);
intptr_t MFPOpenHeader(int32_t client, const char *container, char *name);

/* ==== File and memory utilities ============================================ */

/* Files are 32-bit handles; a failed open answers the negated system error. */
int32_t Exists(const char *path);
int32_t _Exists(const char *path);
int32_t _fsize(int32_t file);
int32_t QRTFileSplit(const char *path, char *dir, char *name, char *ext);
int32_t QRTGetCurDir(char *buffer, int32_t drive, int32_t size);
int32_t QRTBlockRead(int32_t file, void *buffer, int32_t count, int32_t *read);
int32_t QRTBlockWrite(int32_t file, const void *buffer, int32_t count);
int32_t QRTGetFTime(int32_t file, uint32_t *time);
int32_t QRTGetFAttr(int32_t file, uint32_t *attributes);
int32_t QRTDeleteFile(const char *path);
int32_t AppendFile(const char *source, const char *destination);
int32_t ExtractFile(const char *container, const char *destination, uint32_t offset,
                    uint32_t count);
int32_t ExtractOrgFile(const char *container, const char *destination, uint32_t offset,
                       uint32_t count);
/* Copies the file to the same path with ".BAK" appended. */
int32_t QRTCopyFile(const char *path);
int32_t QRTMemoryRead(const void *address, int32_t offset, void *destination, int32_t count);
int32_t QRTMemoryWrite(void *address, int32_t offset, const void *source, int32_t count);

/* ==== String utilities ===================================================== */

/* The length-prefixed form of text in a 1,024-byte buffer of the calling
 * thread; each call overwrites that thread's previous result. */
char *strPas(const char *text);
char *strpCopy(char *destination, const char *text);
char *strcpy__(char *destination, const char *text);
int32_t stricmp__(const char *a, const char *b);
char *UpperCase(char *text);
char *_NewStr(const char *text);
int32_t Min(int32_t a, int32_t b);
int32_t MinI(int32_t a, int32_t b);
void *PtrAdd(void *address, int32_t offset);

#ifdef __cplusplus
}
#endif

#endif /* QRT32_H */
