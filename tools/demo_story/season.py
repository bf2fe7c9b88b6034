"""The season after the first bout: two more phases, two more bouts and the end of the demo.

PRETTY_BOY_STORY  a reporter brings croissants and questions (Zidevize, Pretty Boy); the second
                  bout; Dera's skates vanish and Vido talks it over with the Shrink
STOLEN_SKATES     the search for the skates (Duvodo, Vira, Dera); the third bout, straight home after it;
                  the season's last dinner (Dera, Zarezu) and the ending cut scene

Each phase change is made by a quest's completion, so the title's chapters fill as the story goes.
Every talk offers a kind answer, a harsh one and a silent one: harsh answers fail the moment
(QUEST_LOCAL_FAILURE: an opportunity the coach missed) and hurt the skaters, so a season of them
collapses the coach's score and the story falls into the crisis.
"""
from .dsl import Line, Quest, Shown, Task, staged_talk

PRETTY_TALK = "Pretty Boy Talk"
SHRINK_TALK = "Shrink Session"
SKATES_TALK = "Stolen Skates Talk"
DINNER_TALK = "Season Dinner Talk"

# What a harsh answer costs, on top of its own deltas: the moment failed, and the stage's second
# actor grows, but away from the coach (a turn the coach missed).
HARSH = "{QUEST_LOCAL_FAILURE = true}{ACTOR_2_PERSONAL_EVOLUTION_DELTA = -1}"


def quests():
    pretty = Quest("Quest Pretty Boy", "PRETTY_BOY_STORY", 9,
                   ['STORY_PHASE == "PRETTY_BOY_STORY"', "MATCH_NUMBER < 3"], affected="ZIDEVIZE")
    pretty.setup('{ACTOR_1 = "ZIDEVIZE"}{LOCATION_ACTOR_1_SETUP = "HOUSE_ZIDEVIZE"}{ACTOR_2 = "DUVODO"}'
                 '{LOCATION_ACTOR_2_SETUP = "HOUSE_DUVODO"}{VIDO_INTERACTABLE = true}'
                 '{QUEST_META_DESCRIPTION_IMAGE = "PRETTY_BOY_STORY"}',
                 [Shown("QUEST_TITLE", "Croissants and questions", "Cornetti e domande", "Croissants et questions"),
                  Shown("QUEST_RESUME", "A reporter came to the house, and Zidevize let him in.",
                        "Un giornalista è venuto in casa, e Zidevize l'ha fatto entrare.",
                        "Un journaliste est venu à la maison, et Zidevize l'a fait entrer."),
                  Shown("QUEST_META_DESCRIPTION", "Someone from the town paper wants a story.",
                        "Qualcuno del giornale cittadino vuole una storia.",
                        "Quelqu'un du journal de la ville veut un article.")])
    pretty.task(Task("WORLD_MOVES", '{ACTOR_1 = "ZIDEVIZE"}{LOCATION_ACTOR_1_TARGET = "HOUSE_KITCHEN"}',
                     lines=[Line("ZIDEVIZE", "Someone is at the door. With croissants!", "C'è qualcuno alla porta. Con i cornetti!",
                                 "Quelqu'un à la porte. Avec des croissants !"),
                            Line("SHRINK", "After a bout, the town starts to notice a team.",
                                 "Dopo un incontro, la città comincia a notare una squadra.",
                                 "Après un match, la ville commence à remarquer une équipe.")]))
    pretty.task(Task("WORLD_FREE", '{QUEST_BARK_FREQUENCY = 10}',
                     shown=[Shown("TASK_MESSAGE_WHAT", "Meet the visitor in the kitchen", "Incontra l'ospite in cucina",
                                  "Rejoins le visiteur à la cuisine")],
                     lines=[Line("ZIDEVIZE", "Coach, come and meet him!", "Coach, vieni a conoscerlo!", "Coach, viens le voir !",
                                 pre="{BARK_TYPE = 1}")],
                     until='LOCATION_VIDO_CURRENT == "HOUSE_KITCHEN" || TASK_ELAPSED > 12'))
    pretty.task(Task("THEATRE_DIALOGUE", '{QUEST_DIALOGUE = "%s"}{THEATRE_LOCATION = "HOUSE_KITCHEN"}' % PRETTY_TALK,
                     shown=[Shown("THEATRE_TITLE", "The reporter", "Il giornalista", "Le journaliste")]))
    pretty.task(Task("QUEST_COMPLETED", '{QUEST_MATCH_STATE = "DIRECT"}{QUEST_MATCH_AI = 2}',
                     shown=[Shown("QUEST_COMPLETED", "The town will read about us. Now we must give it something to read.",
                                  "La città leggerà di noi. Ora dobbiamo darle qualcosa da leggere.",
                                  "La ville va lire sur nous. Il faut maintenant lui donner de quoi lire.")]))

    missing = Quest("Quest Missing Skates", "PRETTY_BOY_STORY", 8,
                    ['STORY_PHASE == "PRETTY_BOY_STORY"', "MATCH_NUMBER > 2"], affected="DERA")
    missing.setup('{ACTOR_1 = "DERA"}{LOCATION_ACTOR_1_SETUP = "HOUSE_LIVING"}{QUEST_META_DESCRIPTION_IMAGE = "STOLEN_SKATES"}',
                  [Shown("QUEST_TITLE", "Where are my skates?", "Dove sono i miei pattini?", "Où sont mes patins ?")])
    missing.task(Task("WORLD_MOVES", '{ACTOR_1 = "DERA"}{LOCATION_ACTOR_1_TARGET = "HOUSE_DERA"}',
                      lines=[Line("DERA", "My skates! They were right here, under the bed!",
                                  "I miei pattini! Erano proprio qui, sotto il letto!",
                                  "Mes patins ! Ils étaient juste là, sous le lit !"),
                             Line("SHRINK", "A house of six has six suspects.", "Una casa di sei ha sei sospettate.",
                                  "Une maison de six a six suspectes.")]))
    missing.task(Task("THEATRE_DIALOGUE", '{QUEST_DIALOGUE = "%s"}{THEATRE_LOCATION = "HOUSE_VIDO"}' % SHRINK_TALK,
                      shown=[Shown("THEATRE_TITLE", "A word with the Shrink", "Due parole con la strizzacervelli",
                                   "Un mot avec la psy")]))
    missing.task(Task("QUEST_COMPLETED", '{STORY_PHASE = "STOLEN_SKATES"}',
                      shown=[Shown("QUEST_COMPLETED", "Dera's skates are gone. Someone in this house took them.",
                                   "I pattini di Dera sono spariti. Qualcuno in questa casa li ha presi.",
                                   "Les patins de Dera ont disparu. Quelqu'un dans cette maison les a pris.")]))

    skates = Quest("Quest Stolen Skates", "STOLEN_SKATES", 9,
                   ['STORY_PHASE == "STOLEN_SKATES"', "MATCH_NUMBER < 4"], affected="DUVODO")
    skates.setup('{ACTOR_1 = "DUVODO"}{LOCATION_ACTOR_1_SETUP = "HOUSE_DUVODO"}{ACTOR_2 = "VIRA"}'
                 '{LOCATION_ACTOR_2_SETUP = "HOUSE_ZAZE"}{QUEST_META_DESCRIPTION_IMAGE = "STOLEN_SKATES"}',
                 [Shown("QUEST_TITLE", "The stolen skates", "I pattini rubati", "Les patins volés"),
                  Shown("QUEST_RESUME", "The skates turned up in the laundry, and so did the truth.",
                        "I pattini sono saltati fuori in lavanderia, e con loro la verità.",
                        "Les patins sont réapparus à la buanderie, et la vérité avec eux.")])
    # Vira took them; she speaks in the house (the stage finds an actor by the ID, and hers is ZAZE).
    # Her guilt lands in the second task, which only runs in the house (the first one's first walk
    # may still run on the stage, where ACTOR_2 is the stage's second actor).
    skates.task(Task("WORLD_MOVES", '{ACTOR_2 = "VIRA"}{LOCATION_ACTOR_2_TARGET = "HOUSE_KITCHEN"}',
                     lines=[Line("ZAZE", "I'll be in the kitchen. Not hiding. Just in the kitchen.",
                                 "Sono in cucina. Non mi nascondo. Sono solo in cucina.",
                                 "Je suis à la cuisine. Je ne me cache pas. Je suis juste à la cuisine.")]))
    skates.task(Task("WORLD_FREE", "", once="{ACTOR_2_SELFESTEEM_DELTA = -1}",
                     shown=[Shown("TASK_MESSAGE_WHAT", "Search the house for Dera's skates", "Cerca in casa i pattini di Dera",
                                  "Cherche les patins de Dera dans la maison")],
                     lines=[Line("DUVODO", "Statistically, lost things end up in the laundry.",
                                 "Statisticamente, le cose perse finiscono in lavanderia.",
                                 "Statistiquement, les objets perdus finissent à la buanderie.", pre="{BARK_TYPE = 1}"),
                            Line("ZAZE", "Skates? I haven't seen any skates. Really.", "Pattini? Non ho visto nessun pattino. Davvero.",
                                 "Des patins ? Je n'ai vu aucun patin. Vraiment.")],
                     until='LOCATION_VIDO_CURRENT == "HOUSE_LAUNDRY" || TASK_ELAPSED > 12'))
    skates.task(Task("THEATRE_DIALOGUE", '{QUEST_DIALOGUE = "%s"}{THEATRE_LOCATION = "HOUSE_LAUNDRY"}' % SKATES_TALK,
                     shown=[Shown("THEATRE_TITLE", "In the laundry", "In lavanderia", "À la buanderie")]))
    skates.task(Task("QUEST_COMPLETED", '{QUEST_MATCH_STATE = "DIRECT"}{QUEST_MATCH_AI = 0}',
                     shown=[Shown("QUEST_COMPLETED", "Skates back on Dera's feet. One bout left this season.",
                                  "I pattini sono tornati ai piedi di Dera. Resta un incontro in questa stagione.",
                                  "Les patins sont revenus aux pieds de Dera. Il reste un match cette saison.")]))

    dinner = Quest("Quest Season End", "STOLEN_SKATES", 8,
                   ['STORY_PHASE == "STOLEN_SKATES"', "MATCH_NUMBER > 3"], affected="ZAREZU")
    dinner.setup('{ACTOR_1 = "ZAREZU"}{LOCATION_ACTOR_1_SETUP = "HOUSE_ZAREZU"}{ACTOR_2 = "DERA"}'
                 '{LOCATION_ACTOR_2_SETUP = "HOUSE_DERA"}{LOCATION_VIDO_SETUP = "HOUSE_LIVING"}'
                 '{QUEST_META_DESCRIPTION_IMAGE = "FIRST_MATCH"}',
                 [Shown("QUEST_TITLE", "The last dinner of the season", "L'ultima cena della stagione",
                        "Le dernier dîner de la saison")])
    dinner.task(Task("WORLD_MOVES", '{ACTOR_1 = "ZAREZU"}{LOCATION_ACTOR_1_TARGET = "HOUSE_LIVING"}{ACTOR_2 = "DERA"}'
                     '{LOCATION_ACTOR_2_TARGET = "HOUSE_LIVING"}',
                     lines=[Line("ZAREZU", "Dinner! Whoever is late washes the dishes.", "A cena! Chi arriva tardi lava i piatti.",
                                 "À table ! Qui arrive en retard fait la vaisselle."),
                            Line("SHRINK", "Three bouts. One house. Everybody still here.",
                                 "Tre incontri. Una casa. Ancora tutte qui.",
                                 "Trois matchs. Une maison. Tout le monde est encore là.")]))
    dinner.task(Task("THEATRE_DIALOGUE", '{QUEST_DIALOGUE = "%s"}{THEATRE_LOCATION = "HOUSE_LIVING"}' % DINNER_TALK,
                     shown=[Shown("THEATRE_TITLE", "The last dinner", "L'ultima cena", "Le dernier dîner")]))
    dinner.task(Task("CUT_SCENE", '{CUT_SCENE_ID = "ENDING_DEMO"}',
                     shown=[Shown("CUT_SCENE_TITLE", "To be continued", "Continua", "À suivre")]))
    return [pretty, missing, skates, dinner]


def _answers(t, name, options, outs):
    """Vido's three answers: kind, harsh and silent (shown in the skip slot)."""
    t.choice(name, "VIDO", options, outs, custom_id="LastIsSkip")


def talks():
    pretty = staged_talk(PRETTY_TALK, ["VIDO", "PRETTYBOY", "ZIDEVIZE"], "HOUSE_KITCHEN", "hello")
    pretty.line("hello", Line("PRETTYBOY", "Good morning, house of champions. I brought croissants.",
                              "Buongiorno, casa delle campionesse. Ho portato i cornetti.",
                              "Bonjour, maison des championnes. J'ai apporté des croissants.",
                              pre='{THEATRE_ACTOR_EMOTION = "LIGHTEN_UP"}{ACTOR_2_SELFESTEEM_DELTA = 1}'), "zip")
    pretty.line("zip", Line("ZIDEVIZE", "He brought croissants, coach. Warm ones.", "Ha portato i cornetti, coach. Caldi.",
                            "Il a apporté des croissants, coach. Tout chauds."), "doubt")
    pretty.line("doubt", Line("VIDO", "(Nobody brings warm croissants for free.)", "(Nessuno porta cornetti caldi gratis.)",
                              "(Personne n'apporte des croissants chauds gratuitement.)",
                              pre='{THEATRE_ACTOR_BALLOON_TYPE = "THOUGHT"}'), "ask")
    pretty.line("ask", Line("PRETTYBOY", "I write for the town paper. A page on the new team, maybe?",
                            "Scrivo per il giornale della città. Una pagina sulla nuova squadra, magari?",
                            "J'écris pour le journal de la ville. Une page sur la nouvelle équipe, peut-être ?"), "answer")
    _answers(pretty, "answer", [
        Line("VIDO", "Sit down. Ask us anything.", "Siediti. Chiedici quello che vuoi.", "Assieds-toi. Demande-nous ce que tu veux.",
             pre="{ACTOR_2_SELFESTEEM_DELTA = 1}{ACTOR_3_SELFESTEEM_DELTA = 1}{VIDO_EPISODE_DELTA = 1}"),
        Line("VIDO", "Out. We don't talk to the paper.", "Fuori. Non parliamo con i giornali.", "Dehors. On ne parle pas aux journaux.",
             pre=HARSH + "{ACTOR_2_SELFESTEEM_DELTA = -1}{ACTOR_3_SELFESTEEM_DELTA = -1}{VIDO_EPISODE_DELTA = -1}"),
        Line("VIDO", "(Eat a croissant)", "(Mangia un cornetto)", "(Manger un croissant)"),
    ], ["story", "gone", "crumbs"])
    pretty.line("story", Line("PRETTYBOY", ':) Then the town gets its story.{NEWS_CONTENT = "The new team on the hill talks to the press."}',
                              ':) Allora la città avrà la sua storia.{NEWS_CONTENT = "La nuova squadra sulla collina parla con la stampa."}',
                              ':) Alors la ville aura son histoire.{NEWS_CONTENT = "La nouvelle équipe de la colline parle à la presse."}',
                              pre='{THEATRE_ACTOR_EMOTION = "APPROVE"}{WITH_ZIDEVIZE_LOVE_CHANGE = "ROMANTIC_INTEREST"}'), "blush")
    pretty.line("blush", Line("ZIDEVIZE", "He said I skate like a comet.", "Ha detto che pattino come una cometa.",
                              "Il a dit que je patine comme une comète."))
    pretty.line("gone", Line("ZIDEVIZE", ":( You didn't have to shout at him.", ":( Non c'era bisogno di urlargli contro.",
                             ":( Tu n'avais pas besoin de lui crier dessus.", pre='{THEATRE_ACTOR_EMOTION = "INTENSE"}'))
    pretty.line("crumbs", Line("PRETTYBOY", "I'll take that as a maybe.", "Lo prendo come un forse.", "Je prends ça pour un peut-être."))

    shrink = staged_talk(SHRINK_TALK, ["VIDO", "SHRINK"], "HOUSE_VIDO", "open", scene="TWO_CARDS",
                         stage='{THEATRE_SHRINK_BACKGROUND = true}')
    # Whatever Vido answers, the missing skates weigh on him and the Shrink takes his case on.
    shrink.line("open", Line("SHRINK", "Skates don't walk away on their own, Vido.", "I pattini non se ne vanno da soli, Vido.",
                             "Les patins ne partent pas tout seuls, Vido.",
                             pre="{ACTOR_1_SELFESTEEM_DELTA = -1}{ACTOR_2_SELFESTEEM_DELTA = 1}"), "answer")
    _answers(shrink, "answer", [
        Line("VIDO", "Then someone here needs help, not blame.", "Allora qualcuno qui ha bisogno di aiuto, non di colpe.",
             "Alors quelqu'un ici a besoin d'aide, pas de reproches.",
             pre="{ACTOR_1_SELFESTEEM_DELTA = 1}{ACTOR_2_SELFESTEEM_DELTA = 1}"),
        Line("VIDO", "Then I'll find the thief and throw her out.", "Allora troverò la ladra e la butterò fuori.",
             "Alors je trouverai la voleuse et je la mettrai dehors.",
             pre=HARSH + "{ACTOR_1_SELFESTEEM_DELTA = -1}{ACTOR_2_SELFESTEEM_DELTA = -1}"),
        Line("VIDO", "(Stare at the ceiling)", "(Fissa il soffitto)", "(Fixer le plafond)"),
    ], ["wise", "cold", "quiet"])
    shrink.line("wise", Line("SHRINK", "Now you sound like a coach.", "Ora parli come un allenatore.", "Là, tu parles comme un coach.",
                             pre='{THEATRE_ACTOR_EMOTION = "APPROVE"}'))
    shrink.line("cold", Line("SHRINK", "And then who skates on Saturday?", "E poi chi pattina sabato?", "Et qui patine samedi, alors ?",
                             pre='{THEATRE_ACTOR_EMOTION = "PERPLEX"}'))
    shrink.line("quiet", Line("SHRINK", "The ceiling won't answer either.", "Neanche il soffitto risponderà.",
                              "Le plafond ne répondra pas non plus."))

    skates = staged_talk(SKATES_TALK, ["VIDO", "DUVODO", "DERA"], "HOUSE_LAUNDRY", "found")
    skates.line("found", Line("DUVODO", "Told you. Behind the dryer, next to four odd socks.",
                              "Te l'avevo detto. Dietro l'asciugatrice, accanto a quattro calzini spaiati.",
                              "Je te l'avais dit. Derrière le sèche-linge, à côté de quatre chaussettes dépareillées."), "note")
    skates.line("note", Line("DERA", "There's a note inside. Vira: she wanted to know how it feels to skate like me.",
                             "Dentro c'è un biglietto. Vira: voleva sapere come ci si sente a pattinare come me.",
                             "Il y a un mot dedans. Vira : elle voulait savoir ce qu'on ressent à patiner comme moi.",
                             pre='{THEATRE_ACTOR_EMOTION = "PERPLEX"}'), "answer")
    _answers(skates, "answer", [
        Line("VIDO", "She'll skate like Vira, and that's enough for me.", "Pattinerà come Vira, e a me basta.",
             "Elle patinera comme Vira, et ça me suffit.",
             pre="{ACTOR_3_SELFESTEEM_DELTA = 1}{ACTOR_2_PERSONAL_EVOLUTION_DELTA = 1}{VIDO_EPISODE_DELTA = 1}"),
        Line("VIDO", "A thief on my team. Unbelievable.", "Una ladra nella mia squadra. Incredibile.",
             "Une voleuse dans mon équipe. Incroyable.",
             pre=HARSH + "{ACTOR_2_SELFESTEEM_DELTA = -1}{ACTOR_3_SELFESTEEM_DELTA = -1}{VIDO_EPISODE_DELTA = -1}"),
        Line("VIDO", "(Hand the skates back in silence)", "(Restituisci i pattini in silenzio)", "(Rendre les patins en silence)"),
    ], ["kind", "hurt", "silent"])
    skates.line("kind", Line("DERA", ":) Then I'll teach her. On her own skates.", ":) Allora le insegnerò io. Con i suoi pattini.",
                             ":) Alors je lui apprendrai. Avec ses propres patins."))
    skates.line("hurt", Line("DUVODO", ":( That was not the number I expected from you, coach.",
                             ":( Non è il numero che mi aspettavo da te, coach.",
                             ":( Ce n'est pas le chiffre que j'attendais de toi, coach."))
    skates.line("silent", Line("DERA", "...thank you.", "...grazie.", "...merci."))

    dinner = staged_talk(DINNER_TALK, ["VIDO", "DERA", "ZAREZU"], "HOUSE_LIVING", "result")
    dinner.multi("result", ['MATCH_RESULT == "WON"', 'MATCH_RESULT == "LOST"'], ["won", "lost", "draw"])
    dinner.line("won", Line("ZAREZU", ":) We won the last one! On real skates, too.", ":) Abbiamo vinto l'ultima! E con pattini veri.",
                            ":) On a gagné le dernier ! Et avec de vrais patins.", pre="{ACTOR_3_PERSONAL_EVOLUTION_DELTA = 1}"),
                "toast")
    dinner.line("lost", Line("ZAREZU", ":( Lost the last one. Pass the pasta anyway.", ":( Persa l'ultima. Passami la pasta lo stesso.",
                             ":( Perdu le dernier. Passe-moi les pâtes quand même."), "toast")
    dinner.line("draw", Line("ZAREZU", "A draw to end the season. Very fair. Very boring.",
                             "Un pareggio per chiudere la stagione. Molto giusto. Molto noioso.",
                             "Un match nul pour finir la saison. Très juste. Très ennuyeux."), "toast")
    dinner.line("toast", Line("DERA", "To the coach, who did not lose any of us.", "Al coach, che non ne ha persa nessuna.",
                              "Au coach, qui n'en a perdu aucune.", pre='{THEATRE_ACTOR_EMOTION = "LIGHTEN_UP"}'), "answer")
    _answers(dinner, "answer", [
        Line("VIDO", "To the team. You did the skating.", "Alla squadra. Siete voi che avete pattinato.",
             "À l'équipe. C'est vous qui avez patiné.",
             pre="{ACTOR_2_SELFESTEEM_DELTA = 1}{ACTOR_3_SELFESTEEM_DELTA = 1}{VIDO_EPISODE_DELTA = 1}"),
        Line("VIDO", "Next season I want a team that wins.", "La prossima stagione voglio una squadra che vince.",
             "La saison prochaine, je veux une équipe qui gagne.",
             pre=HARSH + "{ACTOR_2_SELFESTEEM_DELTA = -1}{ACTOR_3_SELFESTEEM_DELTA = -1}"),
        Line("VIDO", "(Raise your glass)", "(Alza il bicchiere)", "(Lever ton verre)"),
    ], ["cheer", "chill", "clink"])
    dinner.line("cheer", Line("DERA", "Same time next season, then.", "Allora, stessa ora la prossima stagione.",
                              "Même heure la saison prochaine, alors.", pre='{WITH_ZAREZU_LOVE_CHANGE = "POSSIBLE"}'))
    dinner.line("chill", Line("ZAREZU", "...the pasta's gone cold.", "...la pasta si è raffreddata.", "...les pâtes ont refroidi.",
                              pre='{THEATRE_ACTOR_EMOTION = "INTENSE"}'))
    dinner.line("clink", Line("DERA", "Cheers.", "Salute.", "Santé."))
    return [pretty, shrink, skates, dinner]
