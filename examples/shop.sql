-- A small shop: product categories, products and orders. Run into an in-memory database with --db shop.sql.
CREATE TABLE category(id INTEGER PRIMARY KEY, name VARCHAR(20));
INSERT INTO category VALUES (1, 'Beverages'), (2, 'Bakery'), (3, 'Dairy'), (4, 'Produce');

CREATE TABLE product(
  id INTEGER PRIMARY KEY, category INTEGER REFERENCES category(id), name VARCHAR(30), unit VARCHAR(16),
  price DECIMAL(8,2), stock INTEGER, organic INTEGER);
INSERT INTO product VALUES
  (1, 1, 'Green tea', '20 bags', 3.40, 120, 1),
  (2, 1, 'Espresso beans', '500 g', 9.90, 35, 0),
  (3, 1, 'Apple juice', '1 l', 2.15, 64, 1),
  (4, 1, 'Sparkling water', '6 x 1 l', 3.60, 210, 0),
  (5, 2, 'Sourdough loaf', '800 g', 4.20, 18, 1),
  (6, 2, 'Butter croissant', 'each', 1.35, 42, 0),
  (7, 2, 'Rye crackers', '250 g', 2.80, 57, 1),
  (8, 3, 'Whole milk', '1 l', 1.29, 96, 1),
  (9, 3, 'Aged cheddar', '200 g', 4.75, 23, 0),
  (10, 3, 'Greek yoghurt', '500 g', 2.49, 40, 0),
  (11, 3, 'Salted butter', '250 g', 2.99, 31, 1),
  (12, 4, 'Vine tomatoes', '500 g', 2.30, 75, 1),
  (13, 4, 'Baby spinach', '150 g', 1.99, 28, 1),
  (14, 4, 'Red apples', '1 kg', 2.70, 88, 0),
  (15, 4, 'Avocado', 'each', 1.10, 0, 1);

CREATE TABLE customer(id INTEGER PRIMARY KEY, name VARCHAR(30), city VARCHAR(20));
INSERT INTO customer VALUES
  (1, 'Ada Lindqvist', 'Uppsala'), (2, 'Bruno Keller', 'Basel'), (3, 'Chiara Rossi', 'Torino'),
  (4, 'Dmitri Orlov', 'Riga'), (5, 'Elif Yilmaz', 'Izmir');

CREATE TABLE orders(
  id INTEGER PRIMARY KEY, customer INTEGER REFERENCES customer(id), product INTEGER REFERENCES product(id),
  qty INTEGER, ordered DATE, shipped INTEGER);
INSERT INTO orders VALUES
  (1, 1, 1, 2, '2026-11-02', 1), (2, 1, 5, 1, '2026-11-02', 1), (3, 2, 2, 1, '2026-11-05', 1),
  (4, 2, 9, 2, '2026-11-05', 1), (5, 3, 12, 3, '2026-11-09', 1), (6, 3, 13, 2, '2026-11-09', 0),
  (7, 4, 4, 4, '2026-11-14', 1), (8, 4, 6, 6, '2026-11-14', 1), (9, 5, 8, 2, '2026-11-20', 0),
  (10, 5, 10, 1, '2026-11-20', 0), (11, 1, 14, 2, '2026-11-27', 0), (12, 2, 3, 3, '2026-12-01', 0);

-- Product notes kept as formatted text (rich text); the last one is plain text, which shows as it stands.
CREATE TABLE product_note(product INTEGER PRIMARY KEY REFERENCES product(id), note TEXT);
INSERT INTO product_note VALUES
  (1, '{\rtf1\ansi\deff0{\fonttbl{\f0 Liberation Sans;}}{\colortbl;\red0\green128\blue0;\red192\green0\blue0;}\f0\fs18 {\b Organic} sencha, {\cf1 first flush}.\par}'),
  (2, '{\rtf1\ansi\deff0{\fonttbl{\f0 Liberation Sans;}}{\colortbl;\red192\green0\blue0;}\f0\fs18 Dark roast \endash  {\i grind fresh} & {\cf1\b keep dry}.\par}'),
  (5, '{\rtf1\ansi\deff0{\fonttbl{\f0 Liberation Serif;}}\f0\fs18 Baked daily; {\ul caf\''e9} favourite.\par}'),
  (9, 'Aged 18 months. Contains milk.');
-- Pictures of the products, shown by a table-blob column (examples/pictures.rps).
CREATE TABLE picture(id INTEGER PRIMARY KEY, product INTEGER REFERENCES product(id), caption VARCHAR(40), image BLOB);
INSERT INTO picture VALUES
  (1, 1, 'Checked tea towel & cloth', X'89504E470D0A1A0A0000000D49484452000000180000001808020000006F15AAAF0000002E4944415478DA6338A1A181867EDD3981868851C3306A101D0D224F1BA69A5183E869D068CA1ECD6BA306D1C52000EA6E2CFDF6A790530000000049454E44AE426082'),
  (2, 5, 'Blue plate, café size', X'89504E470D0A1A0A0000000D49484452000000180000001808020000006F15AAAF000000484944415478DA6378FDE1175510C3D0314823EA042E448241784CC1651603A946E0328E360691640A9A590C9498826CD6A841A30651D720AAA5EC419969A9591E51B9841CC8C21F0094BC88E29711B4E80000000049454E44AE426082'),
  (3, 9, 'No picture yet', NULL);
-- Handwritten notes over the products' pictures, shown by an ink picture (examples/handwriting.rps); the first
-- holds one green tick.
CREATE TABLE handwriting(id INTEGER PRIMARY KEY, caption VARCHAR(40), ink BLOB, back BLOB);
INSERT INTO handwriting SELECT id, caption, NULL, image FROM picture WHERE image IS NOT NULL;
INSERT INTO handwriting VALUES (3, 'Nothing written yet', NULL, NULL);
UPDATE handwriting SET ink = X'5250494E4B010100008000005000010000000103005802E803B0044006280A2C01' WHERE id = 1;
