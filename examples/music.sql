-- A small music shop in the manner of the classic sample databases: customers, tracks, invoices and their lines.
-- Names are mixed case, money is NUMERIC and the invoice date is a date. docs/walkthrough.md starts from it:
--   sqlite3 music.db < examples/music.sql
CREATE TABLE Customer (
  CustomerId INTEGER PRIMARY KEY,
  FirstName VARCHAR(40) NOT NULL,
  LastName VARCHAR(40) NOT NULL,
  City VARCHAR(40),
  Country VARCHAR(40)
);
CREATE TABLE Track (
  TrackId INTEGER PRIMARY KEY,
  Name VARCHAR(120) NOT NULL,
  Genre VARCHAR(40) NOT NULL,
  UnitPrice NUMERIC(10,2) NOT NULL
);
CREATE TABLE Invoice (
  InvoiceId INTEGER PRIMARY KEY,
  CustomerId INTEGER NOT NULL REFERENCES Customer (CustomerId),
  InvoiceDate DATE NOT NULL,
  BillingCity VARCHAR(40),
  Total NUMERIC(10,2) NOT NULL
);
CREATE TABLE InvoiceLine (
  InvoiceLineId INTEGER PRIMARY KEY,
  InvoiceId INTEGER NOT NULL REFERENCES Invoice (InvoiceId),
  TrackId INTEGER NOT NULL REFERENCES Track (TrackId),
  UnitPrice NUMERIC(10,2) NOT NULL,
  Quantity INTEGER NOT NULL
);
INSERT INTO Customer VALUES
  (1, 'Luís', 'Gonçalves', 'São José dos Campos', 'Brazil'),
  (2, 'Leonie', 'Köhler', 'Stuttgart', 'Germany'),
  (3, 'François', 'Tremblay', 'Montréal', 'Canada'),
  (4, 'Bjørn', 'Hansen', 'Oslo', 'Norway'),
  (5, 'Helena', 'Holý', 'Prague', 'Czech Republic'),
  (6, 'Astrid', 'Gruber', 'Vienna', 'Austria');
INSERT INTO Track VALUES
  (1, 'For Those About To Rock', 'Rock', 0.99),
  (2, 'Balls to the Wall', 'Rock', 0.99),
  (3, 'Fast As a Shark', 'Metal', 0.99),
  (4, 'Restless and Wild', 'Metal', 0.99),
  (5, 'Princess of the Dawn', 'Metal', 0.99),
  (6, 'Desafinado', 'Jazz', 1.29),
  (7, 'Garota de Ipanema', 'Jazz', 1.29),
  (8, 'Symphony No. 5', 'Classical', 1.99),
  (9, 'Nocturne in E flat', 'Classical', 1.99);
INSERT INTO Invoice VALUES
  (1, 2, '2024-01-01', 'Stuttgart', 1.98),
  (2, 4, '2024-01-02', 'Oslo', 3.96),
  (3, 1, '2024-01-03', 'São José dos Campos', 3.87),
  (4, 3, '2024-01-06', 'Montréal', 4.97),
  (5, 5, '2024-01-11', 'Prague', 3.98),
  (6, 2, '2024-02-08', 'Stuttgart', 2.28),
  (7, 6, '2024-02-19', 'Vienna', 4.26),
  (8, 1, '2024-03-05', 'São José dos Campos', 1.98);
INSERT INTO InvoiceLine VALUES
  (1, 1, 1, 0.99, 1), (2, 1, 2, 0.99, 1),
  (3, 2, 3, 0.99, 2), (4, 2, 4, 0.99, 2),
  (5, 3, 6, 1.29, 3),
  (6, 4, 5, 0.99, 1), (7, 4, 8, 1.99, 1), (8, 4, 9, 1.99, 1),
  (9, 5, 8, 1.99, 2),
  (10, 6, 1, 0.99, 1), (11, 6, 7, 1.29, 1),
  (12, 7, 6, 1.29, 1), (13, 7, 3, 0.99, 3),
  (14, 8, 2, 0.99, 2);
